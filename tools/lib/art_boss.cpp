// art_boss.cpp -- the boss: a crowned, horned orb of a creature with one great eye
//
// The body is a shaded sphere dithered from the palette, so it reads as round at its
// 64-pixel size; face, horns, crown and claws are laid over it from small grids. The
// second frame narrows the eye and opens the jaw.
#include "tools/lib/art_palette.h"
#include "tools/lib/art_pictures.h"

namespace {

const std::vector<std::string> horn = {
    "q.....",
    "cq....",
    "cMq...",
    ".cMq..",
    ".cMMq.",
    "..cMMm",
    "..cMMm",
    "...Mmm",
};

const std::vector<std::string> crown = {
    "y...y...y",
    "yy.yyy.yy",
    "yeyycyyey",
    "yyyyyyyyy",
    "eprpeprpe",
};

const std::vector<std::string> eyeOpen = {
    "...wwwww...",
    ".wwwwwwwww.",
    "wwwwyyywwww",
    "wwwyykkyyww",
    "wwwyykkkyww",
    "wwwyykkkyww",
    ".wwwyyyyww.",
    "...wwwww...",
};
const std::vector<std::string> eyeNarrow = {
    "...........",
    "hhhhhhhhhhh",
    "wwwyyyyyyww",
    "wwwyykkkyww",
    "wwwwyykkyww",
    ".hhhhhhhhh.",
    "...........",
    "...........",
};
const std::vector<std::string> mouthShut = {
    "hwhwhwhwh",
    ".hhhhhhh.",
};
const std::vector<std::string> mouthOpen = {
    "hwhwhwhwh",
    "hkkkkkkkh",
    "hkkrrrkkh",
    ".hwhwhwh.",
};
const std::vector<std::string> claw = {
    ".pp.",
    "pppp",
    "p.pp",
    "w.w.",
};

Canvas BossFrame(bool angry)
{
    Canvas half(32, 32);
    // Sphere lit from the upper left: brightness falls with the squared distance from the light.
    const std::vector<uint32_t> ramp = {pal::Maroon, pal::Red, pal::Magenta, pal::Magenta};
    int cx = 16, cy = 17, radius = 11;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > radius * radius + radius)
                continue;
            int lx = x - (cx - 4), ly = y - (cy - 5);
            int level = 215 - (lx * lx + ly * ly) * 255 / (2 * 15 * 15);
            half.Set(x, y, DitherRamp(ramp, level, x, y));
        }
    // A solid glint rather than a dithered one: it reads as a shine, not a pattern.
    FillRect(half, 9, 10, 3, 2, pal::Lavender);
    FillRect(half, 8, 12, 2, 2, pal::Lavender);
    half.Set(10, 9, pal::White);
    BlitTransparent(half, FromGrid(horn), 6, 3);
    BlitTransparent(half, MirrorSideways(FromGrid(horn)), 20, 3);
    BlitTransparent(half, FromGrid(crown), 12, 3);
    // Facing right: the eye and jaw sit right of centre.
    BlitTransparent(half, FromGrid(angry ? eyeNarrow : eyeOpen), 13, 11);
    BlitTransparent(half, FromGrid(angry ? mouthOpen : mouthShut), 14, 21);
    BlitTransparent(half, FromGrid(claw), 3, 23);
    BlitTransparent(half, MirrorSideways(FromGrid(claw)), 25, 23);
    return half;
}

} // namespace

Canvas DrawBossSheet()
{
    Canvas calm = BossFrame(false), angry = BossFrame(true);
    std::vector<Canvas> cells;
    for (const Canvas &half : {calm, angry, MirrorSideways(calm), MirrorSideways(angry)}) {
        Canvas outlined = half;
        AddOutline(outlined, pal::Ink);
        cells.push_back(Magnify(outlined, 2));
    }
    return JoinCells(cells, KindBoss);
}
