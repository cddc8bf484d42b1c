// art_player.cpp -- the player's sheet: a small scarfed wanderer seen from the side and from the front
//
// The figure is put together from a head, a body and a pair of legs, so the three
// poses of a facing share everything above the hips. The standing pose doubles as the
// passing pose between the two strides, which is how the walk cycles (stride, stand,
// other stride, stand). Left-facing poses are the right-facing ones mirrored.
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

namespace {

// Rows 1..10 of the half-size cell.
const std::vector<std::string> headSide = {
    "..........mmm...........",
    "........mmMMMm..........",
    ".......mMMMMMMMm........",
    "......mMMMMMMMMMm.......",
    "......mMMMMffffff.......",
    "......mMMMffffkff.......",
    "......mmMMffffkfff......",
    "......mmMffffffMf.......",
    ".......mmfffffff........",
    "........yyyyyyy.........",
};

const std::vector<std::string> headFront = {
    "..........mmmm..........",
    "........mmMMMMmm........",
    ".......mMMMMMMMMm.......",
    "......mMMMMMMMMMMm......",
    "......mMMffMMffMMm......",
    "......mMffffffffMm......",
    "......mmfkffffkfmm......",
    "......mmfkffffkfmm......",
    ".......mfffffffffm......",
    "........yyyyyyyy........",
};

// Rows 11..16. The side body comes with the arm forward, back, or hanging.
const std::vector<std::string> bodySideHanging = {
    ".....yyeyyyyyyy.........",
    ".....e..tTTTTTTt........",
    "........tTTtTTTt........",
    "........tTTttTTt........",
    "........tTTttTTt........",
    "........mmmffmmm........",
};
const std::vector<std::string> bodySideArmForward = {
    ".....yyeyyyyyyy.........",
    ".....e..tTTTTTTt........",
    "........tTTTtttt........",
    "........tTTTTTtttff.....",
    "........tTTTTTTt........",
    "........mmmmmmmm........",
};
const std::vector<std::string> bodySideArmBack = {
    ".....yyeyyyyyyy.........",
    ".....e..tTTTTTTt........",
    "........ttttTTTt........",
    "......ffttTTTTTt........",
    "........tTTTTTTt........",
    "........mmmmmmmm........",
};
const std::vector<std::string> bodyFront = {
    ".......yyyyeeyyyy.......",
    "......tTTTyeTTTTtt......",
    ".....tTTTTTTTTTTttt.....",
    ".....tTttTTTTTTtttt.....",
    ".....ff.tTTTTTTt.ff.....",
    "........mmmmmmmm........",
};
const std::vector<std::string> bodyFrontWave = {
    ".......yyyyeeyyyy.......",
    "......tTTTyeTTTTtt......",
    ".....tTTTTTTTTTTttt.....",
    ".....tTttTTTTTTttt......",
    ".....ff.tTTTTTTtff......",
    "........mmmmmmmm........",
};

// Rows 17..22: feet on the last row, so the outline below them is the cell's bottom edge.
const std::vector<std::string> legsSideStand = {
    ".........bBBBbb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    ".........MMm.mmm........",
    ".........mmmmmmm........",
};
// The near (light) leg forward.
const std::vector<std::string> legsSideNearForward = {
    ".........bBBBbb.........",
    "........bb...BB.........",
    ".......bb.....BB........",
    "......bb......BB........",
    ".....mmm......MMm.......",
    ".....mmm......mmmm......",
};
// The far (dark) leg forward.
const std::vector<std::string> legsSideFarForward = {
    ".........bBBBbb.........",
    "........BB...bb.........",
    ".......BB.....bb........",
    "......BB......bb........",
    ".....MMm......mmm.......",
    ".....mmm......mmmm......",
};
const std::vector<std::string> legsFrontStand = {
    ".........bBBBBb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    "........MMm..mMm........",
    "........mmm..mmm........",
};
const std::vector<std::string> legsFrontLeftUp = {
    ".........bBBBBb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    "........MMm..bb.........",
    "........mmm..mMm........",
    ".............mmm........",
};
const std::vector<std::string> legsFrontRightUp = {
    ".........bBBBBb.........",
    ".........BB..bb.........",
    ".........BB..bb.........",
    ".........BB..mMm........",
    "........MMm..mmm........",
    "........mmm.............",
};

Canvas Figure(const std::vector<std::string> &head, const std::vector<std::string> &body,
              const std::vector<std::string> &legs, int bob)
{
    Canvas half(24, 24);
    BlitTransparent(half, FromGrid(head), 0, 1 + bob);
    BlitTransparent(half, FromGrid(body), 0, 11 + bob);
    BlitTransparent(half, FromGrid(legs), 0, 17);
    return half;
}

} // namespace

Canvas DrawPlayerSheet()
{
    // Mid-stride the body dips a pixel, which sells the weight shift at this size.
    Canvas rightNear = Figure(headSide, bodySideArmBack, legsSideNearForward, 1);
    Canvas rightStand = Figure(headSide, bodySideHanging, legsSideStand, 0);
    Canvas rightFar = Figure(headSide, bodySideArmForward, legsSideFarForward, 1);
    Canvas frontLeft = Figure(headFront, bodyFrontWave, legsFrontLeftUp, 0);
    Canvas frontStand = Figure(headFront, bodyFront, legsFrontStand, 0);
    Canvas frontRight = Figure(headFront, bodyFrontWave, legsFrontRightUp, 0);

    std::vector<Canvas> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(Canvas(48, 48));   // the row the game never shows
    for (const Canvas *half : {&rightNear, &rightStand, &rightFar})
        cells.push_back(FinishSprite(*half));
    for (const Canvas *half : {&frontLeft, &frontStand, &frontRight})
        cells.push_back(FinishSprite(*half));
    // Facing left the stride order stays step -1, 0, +1, mirrored.
    for (const Canvas *half : {&rightNear, &rightStand, &rightFar})
        cells.push_back(FinishSprite(MirrorSideways(*half)));
    return JoinCells(cells, KindPlayer);
}
