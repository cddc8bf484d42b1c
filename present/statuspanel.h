// statuspanel.h -- the 160-pixel panel right of the play field
#pragma once

// Paints the panel (x 480 to 639) afresh from the counters: stage number, key icons
// collected and missing, one icon per charge left, the power and ultimate bars. Keeps
// nothing between calls; draws only, the caller presents.
void DrawStatusPanel();
