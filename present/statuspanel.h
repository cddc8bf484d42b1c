// statuspanel.h -- the 160-pixel panel right of the play field
#pragma once

// Paints the panel at x 480..639, at full brightness and without blending, as every
// caller draws it. Composed afresh only when a number it shows changes.
void DrawStatusPanel();
// 1 when the panel's background covers its whole box, so nothing under it ever shows:
// the play field then need not paint there.
int StatusPanelIsOpaque();
