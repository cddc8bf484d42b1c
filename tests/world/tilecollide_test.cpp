// tilecollide_test.cpp -- the sideways, feet and head tests, the box overlap and Sign
#include "world/assets.h"
#include "world/tilecollide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One pixel in tile units; a tile is 48 of these. The expected positions below are in pixels, for
// example 13 * Px is thirteen pixels.
constexpr double Px = 1.0 / 48;

class TileTest : public ::testing::Test {
protected:
    // Runs once before any case. The cases' figures for hitHalfW, hitHalfH and hitOffY depend on
    // the object's kind, so the kind table must be filled first.
    static void SetUpTestSuite() { InitKindTable(); }
    // Every case starts from the same shared globals. The grid and objects are cleared, and
    // objectCount is 1, so only slot 0 is in use. Gravity points down and a frame lasts 0.016 s.
    void SetUp() override
    {
        memset(TileMap, 0, sizeof TileMap);
        memset(objectTable, 0, sizeof objectTable);
        objectCount = 1;
        gravitySign = 1;
        frameSeconds = 0.016;
    }
};

// Builds a zeroed object with only kind, position, state and direction set, so each case shows
// exactly which fields the tested function reads.
StageObject Make(int kind, double x, double y, int state = StateLive)
{
    StageObject o{};
    o.kind = (uint8_t)kind;
    o.x = x;
    o.y = y;
    o.state = (uint8_t)state;
    o.dir = 1;
    return o;
}

// ---- the grid's edge ----

TEST_F(TileTest, BeyondTheGridIsSolidAndUnwritable)
{
    // The cells just past each edge of the 30 x 30 grid, at both ends of it.
    const int edges[][2] = {{-1, 0},       {-1, GridSize - 1}, {GridSize, 0}, {GridSize, GridSize - 1},
                            {0, -1},       {GridSize - 1, -1}, {0, GridSize}, {GridSize - 1, GridSize},
                            {GridSize, GridSize}};
    // A write to any cell outside the grid must be dropped, and a read there must report a block.
    // The edge cells therefore act as walls and floors.
    for (const auto &e : edges) {
        SetTile(e[0], e[1], TileHazard);
        EXPECT_EQ(TileAt(e[0], e[1]), TileBlock) << "(" << e[0] << ", " << e[1] << ") lies outside: solid";
    }
    // Checks every inside cell for a change. A wrapped or clamped index from an outside write
    // would show up here.
    for (int c = 0; c < GridSize; c++)
        for (int r = 0; r < GridSize; r++)
            ASSERT_EQ(TileAt(c, r), TileEmpty) << "writing outside changed (" << c << ", " << r << ")";
    // The corner cell just inside the grid must still be writable, so the bounds check is not off
    // by one.
    SetTile(GridSize - 1, GridSize - 1, TileHazard);
    EXPECT_EQ(TileAt(GridSize - 1, GridSize - 1), TileHazard) << "the last cell is inside";
}

// ---- StepSideways ----

struct SideCase {
    // Message printed with a failed expectation.
    const char *rule;
    int kind;
    double x;
    // Step direction, +1 for right or -1 for left.
    int d;
    int wallColumn, wallRow, wallCode;
    // Expected return: 1 when stopped at a wall, 0 otherwise.
    int result;
    // Expected x after the call.
    double xAfter;
};

// Cells are centred on whole numbers, so column 11 starts at 10.5, which is 10 + 24 px. A player
// with half-width 10 stopped at 10 + 13 px has its right edge at 10 + 23 px, one pixel short of
// the wall. On the left, 10 - 14 px puts the edge at 10 - 24 px, on the boundary.
TEST_F(TileTest, StepSidewaysStopsAtWallsOnTheCentreRowOnly)
{
    // Everything at row 10; the object's centre is in column 10 unless said otherwise.
    const SideCase cases[] = {
        {"right into a block, hitHalfW 10, stops one pixel short: c + 13/48", KindPlayer, 10.3, 1, 11, 10, TileBlock, 1, 10 + 13 * Px},
        {"left into a block, hitHalfW 10, edge on the boundary: c - 14/48", KindPlayer, 9.7, -1, 9, 10, TileBlock, 1, 10 - 14 * Px},
        {"right into a block, hitHalfW 13: c + 10/48", KindWalker, 10.3, 1, 11, 10, TileBlock, 1, 10 + 10 * Px},
        {"left into a block, hitHalfW 20: c - 4/48", KindFlyer, 9.9, -1, 9, 10, TileBlock, 1, 10 - 4 * Px},
        {"a step keeping the right edge in its own column is never blocked", KindPlayer, 10.2, 1, 11, 10, TileBlock, 0, 10.2},
        {"a step keeping the left edge in its own column is never blocked", KindPlayer, 9.8, -1, 9, 10, TileBlock, 0, 9.8},
        {"already stopped at the right wall, it stays", KindPlayer, 10 + 13 * Px, 1, 11, 10, TileBlock, 0, 10 + 13 * Px},
        {"already stopped at the left wall, it stays", KindPlayer, 10 - 14 * Px, -1, 9, 10, TileBlock, 0, 10 - 14 * Px},
        {"a wall on the row above the centre does not block", KindPlayer, 10.45, 1, 11, 9, TileBlock, 0, 10.45},
        {"a wall on the row below the centre does not block", KindPlayer, 10.45, 1, 11, 11, TileBlock, 0, 10.45},
        {"the tile behind is not looked at", KindPlayer, 10.45, 1, 9, 10, TileBlock, 0, 10.45},
        {"a top gate blocks sideways", KindPlayer, 10.3, 1, 11, 10, TileHazardTop, 1, 10 + 13 * Px},
        {"a bottom gate blocks sideways", KindPlayer, 9.7, -1, 9, 10, TileHazardBottom, 1, 10 - 14 * Px},
        {"a hazard blocks sideways", KindPlayer, 10.3, 1, 11, 10, TileHazard, 1, 10 + 13 * Px},
        {"a closed exit is open", KindPlayer, 10.45, 1, 11, 10, TileExitClosed, 0, 10.45},
        {"an open exit is open", KindPlayer, 10.45, 1, 11, 10, TileExitOpen, 0, 10.45},
        {"a turning gate is open", KindPlayer, 10.45, 1, 11, 10, TileHazardTopTurning, 0, 10.45},
        {"code 9 is open", KindPlayer, 10.45, 1, 11, 10, 9, 0, 10.45},
    };
    // The map is cleared inside the loop because SetUp runs only once for the whole table. Without
    // this, walls from earlier cases would stay.
    for (const SideCase &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        SetTile(c.wallColumn, c.wallRow, c.wallCode);
        StageObject o = Make(c.kind, c.x, 10.0);
        EXPECT_EQ(StepSideways(o, c.d), c.result) << c.rule;
        EXPECT_DOUBLE_EQ(o.x, c.xAfter) << c.rule;
        EXPECT_EQ(o.y, 10.0) << c.rule << " (y is never touched sideways)";
    }
}

// The row is chosen by rounding the centre's y. At 10.45 the centre is in row 10; at 10.5 it
// rounds into row 11, where the wall is.
TEST_F(TileTest, StepSidewaysPassesAWallCornerTheBodyOverlaps)
{
    // The centre is on row 10 (y 10.45) while the body reaches well into row 11, where the
    // wall is: only the centre's row counts.
    SetTile(11, 11, TileBlock);
    StageObject o = Make(KindPlayer, 10.4, 10.45);
    EXPECT_EQ(StepSideways(o, 1), 0) << "only the centre row blocks sideways";
    o.y = 10.5;
    EXPECT_EQ(StepSideways(o, 1), 1) << "at y 10.5 the centre belongs to row 11, the wall's row";
}

// ---- TestFeet and TestHead ----

struct Tile {
    // One tile to place: column, row and tile code.
    int column, row, code;
};

struct FeetCase {
    const char *rule;
    // The value assigned to gravitySign for this case, +1 or -1.
    int gravity;
    int kind;
    double x, y;
    std::vector<Tile> tiles;
    // Expected return: 1 for a solid face met, -1 for a deadly face sunk into, 0 for nothing.
    int result;
    double yAfter;
};

// Both TestFeet and TestHead take an object and return 1, -1 or 0 while moving only y, so one
// runner checks both tables.
void RunFeetCases(const std::vector<FeetCase> &cases, int (*test)(StageObject &))
{
    for (const FeetCase &c : cases) {
        memset(TileMap, 0, sizeof TileMap);
        for (const Tile &t : c.tiles)
            SetTile(t.column, t.row, t.code);
        // The tested functions read gravity from this global, not from the object. It must be set
        // before the call.
        gravitySign = c.gravity;
        StageObject o = Make(c.kind, c.x, c.y);
        EXPECT_EQ(test(o), c.result) << c.rule;
        EXPECT_DOUBLE_EQ(o.y, c.yAfter) << c.rule;
        EXPECT_EQ(o.x, c.x) << c.rule << " (x is never touched)";
    }
}

// Under gravity +1, y 10.08 over a block in row 11 snaps back to 10. At y 10.3 over a hazard the
// object is held at 10.25, a quarter tile in. At 10.2 it has not yet reached that mark, so nothing
// is found.
TEST_F(TileTest, TestFeetLandsOnSolidFacesAndSinksIntoDeadlyOnes)
{
    RunFeetCases({
        {"gravity +1: lands on a block below, snapped to the whole row", 1, KindPlayer, 10, 10.08, {{10, 11, TileBlock}}, 1, 10},
        {"gravity +1: a bottom gate's upper face is a floor", 1, KindPlayer, 10, 10.08, {{10, 11, TileHazardBottom}}, 1, 10},
        {"gravity -1: lands on a block above", -1, KindPlayer, 10, 9.92, {{10, 9, TileBlock}}, 1, 10},
        {"gravity -1: a top gate's lower face is a floor", -1, KindPlayer, 10, 9.92, {{10, 9, TileHazardTop}}, 1, 10},
        {"gravity -1 reads the object's own row while y is whole", -1, KindPlayer, 10, 10.0, {{10, 9, TileBlock}}, 0, 10},
        {"gravity +1: still above the quarter-tile mark, nothing found", 1, KindPlayer, 10, 10.2, {{10, 11, TileHazardTop}}, 0, 10.2},
        {"gravity +1: a top gate kills from above, held a quarter tile inside", 1, KindPlayer, 10, 10.3, {{10, 11, TileHazardTop}}, -1, 10.25},
        {"gravity +1: a hazard kills from above", 1, KindPlayer, 10, 10.3, {{10, 11, TileHazard}}, -1, 10.25},
        {"gravity -1: a bottom gate kills from below", -1, KindPlayer, 10, 9.7, {{10, 9, TileHazardBottom}}, -1, 9.75},
        {"gravity -1: a hazard kills from below", -1, KindPlayer, 10, 9.7, {{10, 9, TileHazard}}, -1, 9.75},
        {"gravity +1: a top gate above is not looked at", 1, KindPlayer, 10, 10.08, {{10, 9, TileHazardTop}}, 0, 10.08},
        {"a closed exit is passed through", 1, KindPlayer, 10, 10.3, {{10, 11, TileExitClosed}}, 0, 10.3},
        {"an open exit is passed through", 1, KindPlayer, 10, 10.3, {{10, 11, TileExitOpen}}, 0, 10.3},
        {"a turning gate is passed through", 1, KindPlayer, 10, 10.3, {{10, 11, TileHazardBottomTurning}}, 0, 10.3},
        {"code 9 is passed through", -1, KindPlayer, 10, 9.7, {{10, 9, 9}}, 0, 9.7},
        {"right probe over a block, left over a hazard: lands", 1, KindWalker, 10.5, 10.3, {{11, 11, TileBlock}, {10, 11, TileHazard}}, 1, 10},
        {"left probe over a block, right over a hazard: lands", 1, KindWalker, 10.5, 10.3, {{10, 11, TileBlock}, {11, 11, TileHazard}}, 1, 10},
        {"a block under the right side alone holds a walker (hitHalfW 13)", 1, KindWalker, 10.27, 10.08, {{11, 11, TileBlock}}, 1, 10},
        {"the same block misses the narrower player (hitHalfW 10)", 1, KindPlayer, 10.27, 10.08, {{11, 11, TileBlock}}, 0, 10.08},
        {"the body is a whole tile high whatever the kind: a key lands on the same row", 1, KindFallingKey, 10, 10.08, {{10, 11, TileBlock}}, 1, 10},
    }, TestFeet);
}

// Swapping gravity swaps which face is solid and which kills. The floor side is never examined.
TEST_F(TileTest, TestHeadIsTheMirrorOfTestFeet)
{
    RunFeetCases({
        {"gravity +1: a block above is met", 1, KindPlayer, 10, 9.92, {{10, 9, TileBlock}}, 1, 10},
        {"gravity +1: a top gate's lower face is solid", 1, KindPlayer, 10, 9.92, {{10, 9, TileHazardTop}}, 1, 10},
        {"gravity +1: a bottom gate's lower face kills", 1, KindPlayer, 10, 9.7, {{10, 9, TileHazardBottom}}, -1, 9.75},
        {"gravity -1: a block below is met", -1, KindPlayer, 10, 10.08, {{10, 11, TileBlock}}, 1, 10},
        {"gravity -1: a top gate's upper face kills", -1, KindPlayer, 10, 10.3, {{10, 11, TileHazardTop}}, -1, 10.25},
        {"gravity -1: a hazard kills", -1, KindPlayer, 10, 10.3, {{10, 11, TileHazard}}, -1, 10.25},
        {"gravity +1: the floor below is not looked at", 1, KindPlayer, 10, 10.3, {{10, 11, TileHazard}}, 0, 10.3},
    }, TestHead);
}

// Each frame adds 0.016 * 5 = 0.08 toward the block, the same 10.08 as the landing cases. The
// check uses exact equality because TestFeet must snap y back to exactly 10 every frame for 120
// frames.
TEST_F(TileTest, AStandingObjectStaysPutUnderEitherGravity)
{
    for (int g : {1, -1}) {
        memset(TileMap, 0, sizeof TileMap);
        SetTile(10, 10 + g, TileBlock);
        gravitySign = g;
        StageObject o = Make(KindPlayer, 10, 10);
        for (int frame = 0; frame < 120; frame++) {
            o.y += gravitySign * frameSeconds * 5.0;
            EXPECT_EQ(TestFeet(o), 1) << "gravity " << g << ", frame " << frame;
            ASSERT_EQ(o.y, 10.0) << "gravity " << g << ": fall step then TestFeet keeps a standing object on its row";
        }
    }
}

// The tile is three rows away and the object moves 0.08 a frame, for at most 100 frames (8 tiles).
// Under gravity +1 a block stops it at 12 and a hazard at 12.25. Under gravity -1 the stops are 8
// and 7.75.
TEST_F(TileTest, AFallingBodyLandsOrSinksAQuarterTileUnderEitherGravity)
{
    for (int g : {1, -1}) {
        for (int code : {TileBlock, TileHazard}) {
            memset(TileMap, 0, sizeof TileMap);
            SetTile(10, 10 + 3 * g, code);
            gravitySign = g;
            StageObject o = Make(KindPlayer, 10, 10);
            int r = 0;
            for (int frame = 0; frame < 100 && r == 0; frame++) {
                o.y += gravitySign * frameSeconds * 5.0;
                r = TestFeet(o);
            }
            double rest = 10 + 2 * g + (code == TileHazard ? 0.25 * g : 0);
            EXPECT_EQ(r, code == TileHazard ? -1 : 1) << "gravity " << g << ", code " << code;
            EXPECT_EQ(o.y, rest) << "gravity " << g << ", code " << code
                                 << ": a fall ends on the row before the tile, or a quarter tile into a hazard";
        }
    }
}

// ---- Touching ----

TEST_F(TileTest, TouchingNeedsAStrictOverlapOfPresentBoxes)
{
    // Two objects and the expected Touching result for them.
    struct Case {
        const char *rule;
        StageObject a, b;
        int result;
    };
    // Player hitHalfW 10, hitHalfH 20; flyer 20, 10; walker 13, 14 with hitOffY 10.
    const Case cases[] = {
        {"boxes sharing a vertical edge do not touch", Make(KindPlayer, 0, 0), Make(KindFlyer, 30 * Px, 0), 0},
        {"boxes sharing a horizontal edge do not touch", Make(KindPlayer, 0, 0), Make(KindFlyer, 0, 30 * Px), 0},
        {"just inside the vertical edge they touch", Make(KindPlayer, 0, 0), Make(KindFlyer, 29.9 * Px, 0), 1},
        {"just inside the horizontal edge they touch", Make(KindPlayer, 0, 0), Make(KindFlyer, 0, -29.9 * Px), 1},
        {"a dying slot still touches", Make(KindPlayer, 0, 0), Make(KindFlyer, 0, 0, StateDying), 1},
        {"an empty slot never touches", Make(KindPlayer, 0, 0), Make(KindFlyer, 0, 0, StateEmpty), 0},
        {"an empty first slot never touches", Make(KindPlayer, 0, 0, StateEmpty), Make(KindFlyer, 0, 0), 0},
        {"hitOffY lowers the walker's box: 0.9 above the player it touches", Make(KindPlayer, 5, 5), Make(KindWalker, 5, 4.1), 1},
        {"hitOffY lowers the walker's box: 0.6 below the player it does not", Make(KindPlayer, 5, 5), Make(KindWalker, 5, 5.6), 0},
    };
    // Each case runs under both gravities and in both argument orders. The result must depend on
    // neither.
    for (int g : {1, -1}) {
        gravitySign = g;
        for (const Case &c : cases) {
            EXPECT_EQ(Touching(c.a, c.b), c.result) << c.rule << " (gravity " << g << ")";
            EXPECT_EQ(Touching(c.b, c.a), c.result) << c.rule << " (gravity " << g << ", reversed order)";
        }
    }
}

// Zero and negative zero both give -1. Only a value strictly above zero, however small, gives +1.
TEST_F(TileTest, SignOfZeroIsMinusOne)
{
    const struct {
        double v;
        int sign;
    } cases[] = {{0.0, -1}, {-0.0, -1}, {1e-300, 1}, {-1e-300, -1}, {2.5, 1}, {-3.0, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(Sign(c.v), c.sign) << "Sign(" << c.v << "): +1 only above zero";
}

} // namespace
