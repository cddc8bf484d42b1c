// tilecollide.cpp -- the tile tests every moving thing relies on
//
// The collision body is the kind's hit half-width across and always one whole tile high,
// whatever the sprite. Callers move first and test after; these routines only pull the
// object back out of what it entered.
#include "world/tilecollide.h"

#include <cmath>

static bool BlocksSideways(int code)
{
    return code >= TileBlock && code <= TileHazard;
}

// What a probe finds when it looks down the grid (towards larger rows) or up it.
static bool SolidLookingDown(int code)
{
    return code == TileBlock || code == TileHazardBottom;
}

static bool SolidLookingUp(int code)
{
    return code == TileBlock || code == TileHazardTop;
}

static bool HazardLookingDown(int code)
{
    return code == TileHazard || code == TileHazardTop;
}

static bool HazardLookingUp(int code)
{
    return code == TileHazard || code == TileHazardBottom;
}

static bool Solid(int code, int look)
{
    return look > 0 ? SolidLookingDown(code) : SolidLookingUp(code);
}

static bool Hazard(int code, int look)
{
    return look > 0 ? HazardLookingDown(code) : HazardLookingUp(code);
}

int StepSideways(StageObject &o, int d)
{
    int cx = Cell(o.x);
    int cy = Cell(o.y);
    // Only the centre's row is looked at: a body may overlap a wall corner above or below.
    if (!BlocksSideways(TileAt(cx + d, cy)))
        return 0;
    int halfW = kindTable[o.kind].hitHalfW;
    double h = halfW * PixelToTile;
    if (Cell(o.x + d * h) == cx)
        return 0;
    double c = std::floor(o.x + 0.5);
    // 23 to the right, 24 to the left: moving right the leading edge stops one pixel short
    // of the boundary, moving left exactly on it. Both are kept on purpose.
    if (d == 1)
        o.x = c + (23 - halfW) * PixelToTile;
    else
        o.x = c - (24 - halfW) * PixelToTile;
    return 1;
}

// One probe pair in the direction look (+1 down the grid, -1 up it). The ground row is
// the tile half a tile from the centre, the hazard row the one a quarter tile from it;
// ground wins, so a body with one side on a block and the other over a hazard stands.
static int Probe(StageObject &o, int look, int groundRow)
{
    double h = kindTable[o.kind].hitHalfW * PixelToTile;
    int right = Cell(o.x + h);
    int left = Cell(o.x - h);
    if (Solid(TileAt(right, groundRow), look) || Solid(TileAt(left, groundRow), look)) {
        o.y = Cell(o.y);
        return 1;
    }
    int hazardRow = Cell(o.y + 0.25 * look);
    if (Hazard(TileAt(right, hazardRow), look) || Hazard(TileAt(left, hazardRow), look)) {
        o.y = Cell(o.y) + 0.25 * look;
        return -1;
    }
    return 0;
}

int TestFeet(StageObject &o)
{
    int g = gravitySign;
    // No half added here: with g -1 the probe reads the object's own row until the fall
    // step has carried y past the whole number.
    return Probe(o, g, (int)(o.y + (g + 1) / 2));
}

int TestHead(StageObject &o)
{
    int g = gravitySign;
    return Probe(o, -g, Cell(o.y - 0.5 * g));
}

int Touching(const StageObject &a, const StageObject &b)
{
    // A dying object still counts; the contact rules decide whether the touch matters.
    if (!IsPresent(a) || !IsPresent(b))
        return 0;
    const KindInfo &ka = kindTable[a.kind];
    const KindInfo &kb = kindTable[b.kind];
    if (!(std::fabs(a.x - b.x) < (ka.hitHalfW + kb.hitHalfW) * PixelToTile))
        return 0;
    // The vertical offsets stay in grid terms: they are not mirrored under reversed gravity.
    double ay = a.y + ka.hitOffY * PixelToTile;
    double by = b.y + kb.hitOffY * PixelToTile;
    if (!(std::fabs(ay - by) < (ka.hitHalfH + kb.hitHalfH) * PixelToTile))
        return 0;
    return 1;
}

int Sign(double v)
{
    return v > 0 ? 1 : -1;
}
