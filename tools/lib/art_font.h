// art_font.h -- a 5x7 pixel alphabet for labels on the contact sheet and small lettering in the art
#pragma once

#include "tools/lib/art_canvas.h"

#include <string>

// Draws text with each font pixel a scale x scale block; lower case is drawn as upper
// case and characters the alphabet lacks leave a blank. Letters advance 6 font pixels.
void DrawPixelText(Canvas &canvas, int x, int y, const std::string &text, uint32_t colour, int scale);
int PixelTextWidth(const std::string &text, int scale);

// The ten-by-fourteen block letters of the game's logo ("VORTANE" and nothing else):
// '#' filled, '.' clear, or an empty vector for a letter it does not have.
const std::vector<std::string> &LogoLetter(char letter);
