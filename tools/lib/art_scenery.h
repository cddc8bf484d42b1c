// art_scenery.h -- pieces shared by the larger pictures: skies, stars, swirls and ridges
#pragma once

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_noise.h"

// The angle of (dx, dy) as a "diamond angle": 0..1023 once round, clockwise from
// pointing right, not uniform in degrees but monotonic, which is all a swirl needs.
int DiamondAngle(int dx, int dy);
int SquareRootOf(int v);

// Scatters count stars over the rectangle, skipping any pixel `keepClear` says to.
void ScatterStars(Canvas &canvas, int x, int y, int w, int h, int count, uint32_t seed,
                  bool (*keepClear)(int x, int y));

// Height of a ridge line at column x: base plus up to `rise` pixels of smooth noise.
int RidgeHeight(int x, int base, int rise, int cell, uint32_t seed);
