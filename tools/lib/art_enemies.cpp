// art_enemies.cpp -- the four small enemies, each a different shape so a glance tells them apart
//
// Walker: a round red one-eyed trotter. Ledge walker: a green-shelled snail that feels
// ahead with its eye stalk. Chaser: a horned violet imp, leaning in, teeth bared.
// Flyer: a blue bat, wings up and down. The ground walkers stand on the bottom of
// their cell, where their hit box is; the flyer hovers in the middle of its cell.
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

namespace {

// Twelve rows, 24 wide like the cell, so it is blitted at x 0; the white eye with its ink pupil
// sits towards the right-hand side.
const std::vector<std::string> walkerBody = {
    "........hrrrrh..........",
    "......hrooorrrrh........",
    ".....rooorrrrrrrr.......",
    "....rorrrrrrwwwwrr......",
    "....rorrrrrwwwwkkr......",
    "...rrorrrrrwwwkkkrr.....",
    "...rrrrrrrrwwwwkkrr.....",
    "...rrrrrrrrrwwwwrrr.....",
    "...hrrrrrrrrrrrrrrh.....",
    "....hrrrrrrrrhhhrh......",
    ".....hhrrrrrrrrrh.......",
    ".......hhhhhhhhh........",
};
// The two foot rows alternate with the body's one-pixel bob: apart goes with the body at row 9,
// together with the body at row 10.
const std::vector<std::string> walkerFeetApart = {
    ".....mmm....MMm.........",
    "....mmmm....MMMm........",
};
const std::vector<std::string> walkerFeetTogether = {
    ".......mmmMMm...........",
    "......mmmmMMMm..........",
};

// Eleven rows, drawn after the body so they cover its rear, rows 15..19.
const std::vector<std::string> snailShell = {
    ".......GGGGG............",
    ".....GGGGGGGGg..........",
    "....GGGgggggGGg.........",
    "...GGggGGGGGgGgg........",
    "...GgGGgggGGgGGg........",
    "..GGgGgGGGgGgGgg........",
    "..GGgGgGgggGgGgg........",
    "..GGgGgGGGGgGGgg........",
    "..GGGgGgggggGggg........",
    "...GGGgGGGGGgggg........",
    "...gGGGgggggggg.........",
};
// Eight rows placed at y 15, so the bottom row lands on row 22 as the walker's feet do.
const std::vector<std::string> snailBodyReach = {
    "..................ww....",
    "..................wk....",
    "..................MMm...",
    ".................MMm....",
    "................MMMm....",
    "..mmmmmmmmmmmmMMMMMm....",
    ".mMMMMMMMMMMMMMMMMMMf...",
    "mmmmmmmmmmmmmmmmmmmmm...",
};
// The first row is blank, which drops the stalk a pixel, and the stalk sits two columns further
// left than in the reach frame, so the eye draws back.
const std::vector<std::string> snailBodyTuck = {
    "........................",
    "................ww......",
    "................wk......",
    "................MMm.....",
    "...............MMMm.....",
    "...mmmmmmmmmmMMMMMm.....",
    "..mMMMMMMMMMMMMMMMMf....",
    ".mmmmmmmmmmmmmmmmmmm....",
};

const std::vector<std::string> impHead = {
    "....q..........q........",
    "....cq........qc........",
    ".....cv......vc.........",
    ".....vvvvvvvvvv.........",
    "....vllllllllllv........",
    "...vllllllklllllv.......",
    "...vlllllqkkkwklv.......",
    "...vllllllqqkkkllv......",
    "...vlllllllllllllv......",
    "...vllllwwlwwlwwlv......",
    "....vlllhhhhhhhhv.......",
    ".....vvvvvvvvvvv........",
};
const std::vector<std::string> impLegsStride = {
    "......dvvvvvvd..........",
    "....dd.dvvvvd.dd........",
    "...mm..dd..dd...........",
    "......dd....dd..........",
    ".....mmm....mmm.........",
};
const std::vector<std::string> impLegsGather = {
    "......dvvvvvvd..........",
    ".....d.dvvvvd.dd........",
    ".....mm.dddd...mm.......",
    "........dddd............",
    ".......mmmmmm...........",
};

// The left wing, eight columns wide; the right wing is its mirror image, so the two always match.
const std::vector<std::string> wingUp = {
    "b.......",
    "Bb......",
    "BBb.....",
    "BBBbb...",
    "BBBBBbb.",
    ".BB.BBBb",
    "..B..BBb",
};
const std::vector<std::string> wingDown = {
    "........",
    "........",
    "......bb",
    "...bbBBb",
    ".bbBBBBb",
    "bBBB.BBb",
    "BB...B..",
};
// Ten wide and built once in DrawFlyerSheet, then blitted last in each frame so it covers the
// inner column of both wings.
const std::vector<std::string> batBody = {
    ".b......b.",
    ".bb....bb.",
    ".bBBBBBBb.",
    "bBBBBwwkBb",
    "bBBBBwkkBb",
    "bBTTBBBBBb",
    "bBTTBwBwBb",
    ".bBBBBBBb.",
    "..bbbbbb..",
};

} // namespace

Canvas DrawWalkerSheet()
{
    Canvas apart(24, 24), together(24, 24);
    // Feet on rows 21..22; the body sits a pixel lower when the feet pass each other.
    BlitTransparent(apart, FromGrid(walkerBody), 0, 9);
    BlitTransparent(apart, FromGrid(walkerFeetApart), 0, 21);
    BlitTransparent(together, FromGrid(walkerBody), 0, 10);
    // Here the body's bottom row also lands on row 21, so the feet are blitted after it and
    // replace its left part, columns 7..12.
    BlitTransparent(together, FromGrid(walkerFeetTogether), 0, 21);
    return SheetFromPair(KindWalker, apart, together);
}

Canvas DrawLedgeWalkerSheet()
{
    Canvas reach(24, 24), tuck(24, 24);
    BlitTransparent(reach, FromGrid(snailBodyReach), 1, 15);
    BlitTransparent(reach, FromGrid(snailShell), 1, 9);
    BlitTransparent(tuck, FromGrid(snailBodyTuck), 1, 15);
    // The shell moves one pixel right and one down from the reach frame, so it rocks with the
    // stride.
    BlitTransparent(tuck, FromGrid(snailShell), 2, 10);
    return SheetFromPair(KindLedgeWalker, reach, tuck);
}

Canvas DrawChaserSheet()
{
    Canvas stride(24, 24), gather(24, 24);
    BlitTransparent(stride, FromGrid(impHead), 2, 6);
    BlitTransparent(stride, FromGrid(impLegsStride), 2, 18);
    // The head is one pixel lower here, so its bottom row meets the legs at row 18. The legs are
    // blitted second, so their painted pixels cover it there.
    BlitTransparent(gather, FromGrid(impHead), 2, 7);
    BlitTransparent(gather, FromGrid(impLegsGather), 2, 18);
    return SheetFromPair(KindChaser, stride, gather);
}

Canvas DrawFlyerSheet()
{
    Canvas up(24, 24), down(24, 24);
    Canvas body = FromGrid(batBody);
    BlitTransparent(up, FromGrid(wingUp), 0, 6);
    // Mirrored, the wing's eight columns start at x 16 and end on the cell's right edge, column
    // 23.
    BlitTransparent(up, MirrorSideways(FromGrid(wingUp)), 16, 6);
    BlitTransparent(up, body, 7, 8);
    BlitTransparent(down, FromGrid(wingDown), 0, 8);
    BlitTransparent(down, MirrorSideways(FromGrid(wingDown)), 16, 8);
    // The wings drop two rows and the body rises one, so body and wings move against each other.
    BlitTransparent(down, body, 7, 7);
    return SheetFromPair(KindFlyer, up, down);
}
