// gateflip.cpp -- the switch's rule: every gate of the stage area turned over
//
// FlipGates (game/contacts.cpp) runs the two halves of the rule around the half-turn it
// shows; while the gates turn they carry codes 7 and 8, which no tile test meets.
#include "world/gateflip.h"

#include "world/world.h"

// Only the stage area: a gate in the frame around it (copied from the last cell) stays.
static void Exchange(int from, int to, int from2, int to2)
{
    for (int column = StageFirst; column <= StageLast; column++)
        for (int row = StageFirst; row <= StageLast; row++) {
            int code = TileAt(column, row);
            if (code == from)
                SetTile(column, row, to);
            else if (code == from2)
                SetTile(column, row, to2);
        }
}

void MarkTurningGates()
{
    Exchange(TileHazardTop, TileHazardTopTurning, TileHazardBottom, TileHazardBottomTurning);
}

void SettleTurnedGates()
{
    Exchange(TileHazardTopTurning, TileHazardBottom, TileHazardBottomTurning, TileHazardTop);
}
