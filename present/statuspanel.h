// statuspanel.h -- the 160-pixel panel right of the play field
#pragma once

void DrawStatusPanel();
