// art_items.cpp -- keys, the switch, the ultimate star and the status panel's icons
//
// A key lies on the floor of its cell (its hit box is the bottom quarter), so its
// first frame also reads right when the game floats it above an enemy's head. The
// floating key is the same key held up by two small wings.
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

namespace {

const std::vector<std::string> keyLying = {
    "....eyyye...............",
    "...eycc.ye..............",
    "...yc....yyyyyyyyyyyy...",
    "...ye...eyeeeeeeeeeey...",
    "...eye.eye......ey.ey...",
    "....eyyye.......ey.ey...",
};
const std::vector<std::string> keyLyingShine = {
    "....eyyye...............",
    "...eyc..ye..............",
    "...yc....ycccyyyyyyyy...",
    "...ye...eyeeeeeeeeeey...",
    "...eye.eye......ey.ey...",
    "....eyyye.......ey.ey...",
};
// A glint that crosses the key in the second frame.
const std::vector<std::string> glint = {
    "..w..",
    ".wcw.",
    "..w..",
};

const std::vector<std::string> wingUp = {
    "T.......",
    "wT......",
    "wwTT....",
    ".wwwTT..",
    "..wwwwt.",
};
const std::vector<std::string> wingDown = {
    "........",
    "........",
    "..wwwTT.",
    ".wwwTT..",
    "wwTT....",
};

// The switch: a lever on a riveted plate, rocking from side to side to be noticed.
const std::vector<std::string> switchPlate = {
    "...dvvvvvvvvvvd...",
    "..dvlllllllllllvd.",
    ".dvlSSSSSSSSSSSlvd",
    ".dvSsSssssssssSsvd",
    ".dddddddddddddddd.",
};
const std::vector<std::string> leverKnob = {
    ".hrrh.",
    "hroorh",
    "rowwor",
    "rorror",
    "hrrrrh",
    ".hhhh.",
};

// The ultimate item: a gold star that pulses.
const std::vector<std::string> star = {
    ".......y.......",
    "......yyy......",
    "......ycy......",
    ".....yccye.....",
    "yyyyyyccyyyyyye",
    ".yyyyccccyyyye.",
    "..yyyccccyyye..",
    "...yyyccyyye...",
    "...yyyyyyyye...",
    "..yyyyeyyyyye..",
    "..yyye...eyye..",
    ".yye.......eye.",
    ".ye.........ee.",
};

const std::vector<std::string> iconKey = {
    "....yyy........",
    "...ycccy.......",
    "..ycy.eyy......",
    "..yy...ey......",
    "..yc...ey......",
    "...ye.eyy......",
    "....yyyyy......",
    "......eyye.....",
    ".......eyye....",
    "........eyye...",
    ".......yeeyye..",
    "......yye.eyye.",
    ".......ye..eye.",
    "............e..",
    "...............",
};

// A charge: a violet orb holding the double arrow of a flip, narrow enough that the
// panel's icons, 20 pixels apart, sit side by side rather than in a heap.
const std::vector<std::string> iconGravity = {
    "...............",
    "......ddd......",
    ".....dvvvd.....",
    "....dvlylvd....",
    "...dvlyyylvd...",
    "...dvyyyyyvd...",
    "...dvlqyqlvd...",
    "...dvllylldd...",
    "...dvlqyqlvd...",
    "...dvyyyyyvd...",
    "...dvlyyyvdd...",
    "....dvlylvd....",
    ".....dvvvd.....",
    "......ddd......",
    "...............",
};

} // namespace

Canvas DrawFallingKeySheet()
{
    Canvas still = Canvas(24, 24), shining = Canvas(24, 24);
    BlitTransparent(still, FromGrid(keyLying), 0, 17);
    BlitTransparent(shining, FromGrid(keyLyingShine), 0, 17);
    BlitTransparent(shining, FromGrid(glint), 11, 14);
    return SheetFromPair(KindFallingKey, still, shining);
}

Canvas DrawFloatingKeySheet()
{
    Canvas up = Canvas(24, 24), down = Canvas(24, 24);
    // The key rides a pixel higher on the wing beat.
    BlitTransparent(up, FromGrid(keyLying), 0, 9);
    BlitTransparent(down, FromGrid(keyLying), 0, 10);
    BlitTransparent(up, FromGrid(wingUp), 5, 4);
    BlitTransparent(up, MirrorSideways(FromGrid(wingUp)), 12, 4);
    BlitTransparent(down, FromGrid(wingDown), 5, 4);
    BlitTransparent(down, MirrorSideways(FromGrid(wingDown)), 12, 4);
    return SheetFromPair(KindFloatingKey, up, down);
}

Canvas DrawSwitchSheet()
{
    Canvas frames[2] = {Canvas(24, 24), Canvas(24, 24)};
    for (int f = 0; f < 2; ++f) {
        int lean = f == 0 ? 4 : -4;
        DrawLine(frames[f], 12, 16, 12 + lean, 9, pal::Steel);
        DrawLine(frames[f], 13, 16, 13 + lean, 9, pal::Slate);
        BlitTransparent(frames[f], FromGrid(leverKnob), 10 + lean, 4);
        BlitTransparent(frames[f], FromGrid(switchPlate), 3, 15);
    }
    return SheetFromPair(KindSwitchItem, frames[0], frames[1]);
}

Canvas DrawUltimateSheet()
{
    Canvas first = Canvas(24, 24), second = Canvas(24, 24);
    Canvas body = FromGrid(star);
    BlitTransparent(first, body, 5, 5);
    Canvas bright = FromGrid(star, "ye", "cy");
    BlitTransparent(second, bright, 5, 5);
    for (auto [x, y] : {std::pair{3, 4}, std::pair{20, 6}, std::pair{19, 19}, std::pair{4, 18}})
        second.Set(x, y, pal::White);
    return SheetFromPair(KindUltimateItem, first, second);
}

Canvas DrawStatusItems()
{
    Canvas key = FromGrid(iconKey);
    Canvas missing = FromGrid(iconKey, "yec", "sns");
    Canvas gravity = FromGrid(iconGravity);
    std::vector<Canvas> cells;
    for (Canvas *half : {&key, &missing, &gravity}) {
        AddOutline(*half, pal::Ink);
        cells.push_back(Magnify(*half, 2));
    }
    return JoinCells(cells, SheetStatusItems);
}
