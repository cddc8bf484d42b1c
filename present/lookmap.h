// lookmap.h -- the whole stage at a glance, shown while the look key is held
#pragma once

// Paints the play field with the stage's full 20 by 20 area at half size (24 pixels a
// tile, mirrored as the view is under reversed gravity), the objects and the player on
// it, coloured frames round the player, keys, door and enemies, and the part the view
// shows. Changes nothing of the world; the caller adds the status panel and presents.
void DrawLookMap();
