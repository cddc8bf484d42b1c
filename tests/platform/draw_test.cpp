// draw_test.cpp -- the image drawers, boxes, circles, blend and brightness, pixel for pixel
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// One letter per colour in the hand-made pictures and expectations.
uint32_t Colour(char c)
{
    // Maps each letter to the 0xRRGGBB value used both to build pictures and to check the screen,
    // so one table serves inputs and expected results alike.
    switch (c) {
    case 'G': return 0x404040;   // the background every case starts from
    case 'K': return 0x000000;   // pure black: skipped by transparent draws
    case 'k': return 0x000001;   // nearly black: always drawn
    case 'A': return 0xFF0000;
    case 'B': return 0x00FF00;
    case 'C': return 0x0000FF;
    case 'D': return 0xFFFF00;
    case 'E': return 0x00FFFF;
    case 'F': return 0xFF00FF;
    case 'W': return 0xFFFFFF;
    // A mid colour with different red, green and blue, so the brightness cases can show each
    // channel being scaled by its own factor.
    case 'h': return 0x804020;
    // (255, 0, 0) over G at alpha 128: (255*128 + 64*127 + 127) / 255 = 160, (64*127 + 127) / 255 = 32
    case 'm': return 0xA02020;
    // (255, 0, 100) over G at alpha 128: 160, 32, (100*128 + 64*127 + 127) / 255 = 82
    case 'n': return 0xA02052;
    // (0, 255, 0) and (0, 0, 0) over G at alpha 128
    case 'b': return 0x20A020;
    case 'g': return 0x202020;
    // W at brightness (128, 255, 0): (255*128 + 127) / 255 = 128, 255, 0
    case 'w': return 0x80FF00;
    // h = (128, 64, 32) at brightness (128, 64, 255): (128*128 + 127) / 255 = 64, (64*64 + 127) / 255 = 16, 32
    case 'H': return 0x401020;
    // W at brightness (128, 255, 0) and then over G at alpha 128: (128*128 + 64*127 + 127) / 255 = 96,
    // (255*128 + 8255) / 255 = 160, (0 + 8255) / 255 = 32
    case 'v': return 0x60A020;
    // An unknown letter records a failure but returns 0, so the rest of the comparison still runs
    // and shows the whole block.
    default: ADD_FAILURE() << "no colour for '" << c << "'"; return 0;
    }
}

// Turns rows of colour letters into a stored picture and returns its handle. Pixels are pushed row
// by row, left to right, so the rows must be non-empty and of equal length.
int MakePicture(const std::vector<std::string> &rows)
{
    std::vector<uint32_t> px;
    for (const std::string &row : rows)
        for (char c : row)
            px.push_back(Colour(c));
    // The width comes from the first row and the height from the number of rows. For example,
    // {"ABC", "DEF"} becomes a 3 x 2 picture.
    return StorePicture((int)rows[0].size(), (int)rows.size(), px.data());
}

// Holds the handles of the pictures built in SetUp, so each case's draw lambda can reach them
// without touching the fixture.
struct Pictures {
    int abc;      // 3 x 2
    int quad;     // 4 x 4, a quadrant of each colour
    int holes;    // 3 x 1 with a pure black middle
    int column;   // 1 x 4
    // A 1 x 1 picture of 'k', one step above pure black, which the transparent flag must not skip.
    int nearBlack;
};

// Each case starts from a known global state: no blend, full brightness, a screen filled with 'G'
// and freshly stored pictures. TearDown puts blend and brightness back so later tests are not
// affected.
class Draw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PixelTable calls SetUp once per case on top of the framework's own call, so the store is
        // emptied first and handles do not pile up across cases.
        FreeAllImages();
        // Blend mode and brightness are global settings that persist between draws, so they are
        // reset here and again in TearDown.
        SetBlendMode(BlendNone, 0);
        SetDrawBrightness(255, 255, 255);
        Fill('G');
        pics.abc = MakePicture({"ABC", "DEF"});
        pics.quad = MakePicture({"AABB", "AABB", "CCDD", "CCDD"});
        pics.holes = MakePicture({"AKB"});
        pics.column = MakePicture({"A", "B", "C", "D"});
        pics.nearBlack = MakePicture({"k"});
    }
    void TearDown() override
    {
        SetBlendMode(BlendNone, 0);
        SetDrawBrightness(255, 255, 255);
        FreeAllImages();
    }
    static void Fill(char c)
    {
        // The screen buffer is row-major, ScreenWidth pixels per row, so filling ScreenWidth *
        // ScreenHeight entries covers it all.
        uint32_t *s = ScreenPixels();
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
            s[i] = Colour(c);
    }
    // Compares the screen from (x0, y0) with the rows, '?' matching anything, and shows
    // the whole block on a mismatch.
    static void Expect(int x0, int y0, const std::vector<std::string> &rows, const std::string &what)
    {
        // Reads the screen directly at (y0 + j) * ScreenWidth + x0 + i with no bounds check, so
        // every expected block must lie fully on the screen.
        const uint32_t *s = ScreenPixels();
        bool same = true;
        std::string shown;
        for (size_t j = 0; j < rows.size(); ++j) {
            for (size_t i = 0; i < rows[j].size(); ++i) {
                uint32_t got = s[(y0 + (int)j) * ScreenWidth + x0 + (int)i];
                char want = rows[j][i];
                bool ok = want == '?' || got == Colour(want);
                // The loop never stops at the first mismatch. The whole block is always printed so
                // the failure shows its context.
                same = same && ok;
                char buf[16];
                // Each pixel is printed as six hex digits, with '*' in front when it mismatches.
                // For example, a red pixel where 'G' was expected prints "*FF0000 ".
                snprintf(buf, sizeof buf, "%c%06X ", ok ? ' ' : '*', got);
                shown += buf;
            }
            shown += "\n";
        }
        // EXPECT rather than ASSERT, so one failing case does not stop the remaining cases in the
        // table.
        EXPECT_TRUE(same) << what << "\n" << shown;
    }
    Pictures pics{};
};

// A table row: the rule being checked (shown on failure), the drawing to run, and the expected
// block with its top-left screen corner at (x0, y0).
struct Case {
    const char *rule;
    std::function<void(const Pictures &)> draw;
    int x0, y0;
    std::vector<std::string> rows;
};

TEST_F(Draw, PixelTable)
{
    const Case cases[] = {
        {"draw image puts the top-left at the point, unscaled",
         [](const Pictures &p) { DrawImage(1, 1, p.abc, 0); }, 0, 0, {"GGGGG", "GABCG", "GDEFG", "GGGGG"}},
        {"a bottom corner above the top one turns the picture upside down",
         [](const Pictures &p) { DrawImageStretched(1, 3, 4, 1, p.abc, 0); }, 0, 0,
         {"GGGGG", "GDEFG", "GABCG", "GGGGG"}},
        {"a right corner left of the left one mirrors the picture sideways",
         [](const Pictures &p) { DrawImageStretched(4, 1, 1, 3, p.abc, 0); }, 0, 0,
         {"GGGGG", "GCBAG", "GFEDG", "GGGGG"}},
        {"stretching to twice the size doubles every pixel",
         [](const Pictures &p) { DrawImageStretched(0, 0, 6, 4, p.abc, 0); }, 0, 0,
         {"AABBCCG", "AABBCCG", "DDEEFFG", "DDEEFFG", "GGGGGGG"}},
        {"the squeezed strip of the gravity flip: two rows, upside down, picked at row centres",
         [](const Pictures &p) { DrawImageStretched(1, 3, 2, 1, p.column, 0); }, 0, 0,
         {"GGG", "GCG", "GAG", "GGG"}},
        {"a target of zero height or width draws nothing",
         [](const Pictures &p) { DrawImageStretched(1, 1, 4, 1, p.abc, 0); DrawImageStretched(2, 1, 2, 3, p.abc, 0); },
         0, 0, {"GGGGG", "GGGGG", "GGGGG"}},
        {"rotated by 0 at scale 1 is the picture with its whole-pixel centre at the point",
         [](const Pictures &p) { DrawImageRotated(3, 3, 1.0, 0.0, p.abc, 0, 0); }, 1, 1,
         {"GGGGG", "GABCG", "GDEFG", "GGGGG"}},
        {"a quarter turn is clockwise and exact",
         [](const Pictures &p) { DrawImageRotated(3, 3, 1.0, 1.5707963267948966, p.abc, 0, 0); }, 1, 1,
         {"GGGG", "GDAG", "GEBG", "GFCG", "GGGG"}},
        {"a half turn is exact",
         [](const Pictures &p) { DrawImageRotated(3, 3, 1.0, 3.141592653589793, p.abc, 0, 0); }, 0, 1,
         {"GGGGG", "GFEDG", "GCBAG", "GGGGG"}},
        {"mirrored flips the picture sideways before turning it",
         [](const Pictures &p) { DrawImageRotated(3, 3, 1.0, 0.0, p.abc, 0, 1); }, 1, 1,
         {"GGGGG", "GCBAG", "GFEDG", "GGGGG"}},
        {"an eighth turn stands the square on a corner, the top-left quadrant on top",
         [](const Pictures &p) { DrawImageRotated(10, 10, 1.0, 0.7853981633974483, p.quad, 0, 0); }, 6, 6,
         {"GGGGGGGG", "GGGGGGGG", "GGGAAGGG", "GGC??BGG", "GGC??BGG", "GGGDDGGG", "GGGGGGGG", "GGGGGGGG"}},
        {"rotation scales about the centre",
         [](const Pictures &p) { DrawImageRotated(3, 2, 2.0, 0.0, p.abc, 0, 0); }, 1, 0,
         {"AABBCCG", "AABBCCG", "DDEEFFG", "DDEEFFG", "GGGGGGG"}},
        {"the transparent flag skips pure black and nothing else",
         [](const Pictures &p) {
             // Row 0 is drawn transparent, so the black middle is skipped and 'G' shows through.
             // Row 1 is opaque, so 'K' lands.
             DrawImage(0, 0, p.holes, 1);
             DrawImage(0, 1, p.holes, 0);
             DrawImage(0, 2, p.nearBlack, 1);
             // The 3 x 1 picture is stretched to 6 x 1 cells, so each source pixel covers two
             // cells, and both cells of the black middle are skipped: "AAGGBB".
             DrawImageStretched(0, 3, 6, 4, p.holes, 1);
             // The whole-pixel centre of a 3 x 1 picture is its middle pixel, so a centre at (1,
             // 4) covers x 0..2 of row 4.
             DrawImageRotated(1, 4, 1.0, 0.0, p.holes, 1, 0);
         },
         0, 0, {"AGBG", "AKBG", "kGGG", "AAGGBB", "AGBG"}},
        {"blend 128 mixes an image half and half with what is beneath",
         [](const Pictures &p) {
             SetBlendMode(BlendAlpha, 128);
             DrawImage(0, 0, p.holes, 1);
             DrawImageStretched(0, 1, 3, 2, p.holes, 0);
             DrawImageRotated(1, 2, 1.0, 0.0, p.holes, 1, 0);
         },
         0, 0, {"mGbG", "mgbG", "mGbG"}},
        {"blend 128 mixes boxes too, channel by channel",
         [](const Pictures &) {
             SetBlendMode(BlendAlpha, 128);
             // The box spans x 0..1 of row 0 only, because the right and bottom edges are
             // exclusive.
             DrawBox(0, 0, 2, 1, ColourFromRgb(255, 0, 100), 1);
         },
         0, 0, {"nnG"}},
        {"alpha 0 leaves everything as it was; blend mode 0 is opaque whatever alpha follows it",
         [](const Pictures &p) {
             // At alpha 0 neither the image nor the box changes any pixel.
             SetBlendMode(BlendAlpha, 0);
             DrawImage(0, 0, p.abc, 0);
             DrawBox(0, 0, 3, 2, Colour('W'), 1);
             // The 7 passed with BlendNone is ignored, so the 'K' middle is drawn fully opaque.
             SetBlendMode(BlendNone, 7);
             DrawImage(0, 2, p.holes, 0);
         },
         0, 0, {"GGGG", "GGGG", "AKBG"}},
        {"brightness multiplies every channel of boxes and images",
         [](const Pictures &p) {
             SetDrawBrightness(128, 255, 0);
             DrawBox(0, 0, 1, 1, Colour('W'), 1);
             int h = MakePicture({"h"});
             SetDrawBrightness(128, 64, 255);
             DrawImage(1, 0, h, 0);
             // Corners (2,0) to (3,1) give a 1 x 1 target at x 2. The rotated draw's whole-pixel
             // centre puts the one pixel at x 3.
             DrawImageStretched(2, 0, 3, 1, h, 0);
             DrawImageRotated(3, 0, 1.0, 0.0, h, 0, 0);
             // At brightness zero, A and B both darken to pure black and are still drawn, while
             // the source's own black middle is skipped. Transparency is decided on the source
             // pixel, before brightness is applied.
             SetDrawBrightness(0, 0, 0);
             DrawImage(0, 1, p.holes, 1);
         },
         0, 0, {"wHHHG", "KGKGG"}},
        {"brightness comes first, then the blend",
         [](const Pictures &) {
             SetDrawBrightness(128, 255, 0);
             SetBlendMode(BlendAlpha, 128);
             // A radius of 0 paints just the centre pixel. Its colour 'v' shows brightness is
             // applied before the blend.
             DrawCircle(0, 0, 0, Colour('W'), 1);
         },
         0, 0, {"vG"}},
        {"a captured rectangle draws back as it was",
         [](const Pictures &p) {
             // The picture covers x 2..4 and y 2..3. The 3 x 2 capture from (3, 2) therefore takes
             // B C G over E F G.
             DrawImage(2, 2, p.abc, 0);
             int shot = MakeOffscreenImage(3, 2);
             // The capture rectangle runs from (3, 2) up to, but not including, (6, 4), matching
             // the 3 x 2 image exactly.
             CaptureScreen(3, 2, 6, 4, shot);
             DrawBox(0, 0, 10, 10, Colour('G'), 1);
             DrawImage(1, 1, shot, 0);
         },
         0, 0, {"GGGGG", "GBCGG", "GEFGG", "GGGGG"}},
        {"capture copies only what lies on the screen and fits the image",
         [](const Pictures &p) {
             DrawImage(0, 0, p.abc, 0);
             int shot = MakeOffscreenImage(2, 2);
             DrawBox(0, 0, 2, 2, Colour('W'), 1);
             // The first capture fills the 2 x 2 image with 'W', so any pixel the second capture
             // leaves alone stays 'W'.
             CaptureScreen(0, 0, 2, 2, shot);
             DrawImage(0, 0, p.abc, 0);
             // Only screen (0, 0) both lies on screen and maps inside the image, landing at image
             // (1, 1) as 'A'. The other three image pixels keep their 'W'.
             CaptureScreen(-1, -1, 5, 5, shot);
             DrawImage(4, 0, shot, 0);
         },
         3, 0, {"GWWG", "GWAG", "GGGG"}},
        {"a filled box covers left and top, not right and bottom; an outline is its rim",
         [](const Pictures &) {
             // The filled box covers x 1..4 and y 1..3, and the outline at (7, 1) traces the rim
             // of the same span.
             DrawBox(1, 1, 5, 4, Colour('W'), 1);
             DrawBox(7, 1, 11, 4, Colour('W'), 0);
             // A one-pixel-wide outline collapses to a single column at x 13.
             DrawBox(13, 1, 14, 4, Colour('W'), 0);
             DrawBox(16, 1, 16, 4, Colour('W'), 1);
             DrawBox(18, 4, 17, 1, Colour('W'), 1);
         },
         0, 0, {"GGGGGGGGGGGGGGGGGGG", "GWWWWGGWWWWGGWGGGGG", "GWWWWGGWGGWGGWGGGGG", "GWWWWGGWWWWGGWGGGGG",
                "GGGGGGGGGGGGGGGGGGG"}},
        {"a blended outline paints each rim pixel once, corners included",
         [](const Pictures &) {
             SetBlendMode(BlendAlpha, 128);
             // Every rim pixel, corners included, comes out 'm' (one blend). A corner painted
             // twice would blend a second time and come out a different colour.
             DrawBox(0, 0, 3, 3, Colour('A'), 0);
         },
         0, 0, {"mmm", "mGm", "mmm"}},
        {"a filled circle is every pixel within the radius; the outline its rim",
         [](const Pictures &) {
             // Pixels within distance 2 of the centre are filled. For example, (1, 1) is at
             // distance sqrt 2 and is filled, while (0, 1) is at distance sqrt 5 and is not.
             DrawCircle(2, 2, 2, Colour('W'), 1);
             DrawCircle(8, 2, 2, Colour('W'), 0);
             // An outline of radius 0 is the single centre pixel. The negative radius on the next
             // line draws nothing.
             DrawCircle(12, 2, 0, Colour('W'), 0);
             DrawCircle(14, 2, -1, Colour('W'), 1);
         },
         0, 0, {"GGWGGGGGWGGGGGG", "GWWWGGGWGWGGGGG", "WWWWWGWGGGWGWGG", "GWWWGGGWGWGGGGG", "GGWGGGGGWGGGGGG",
                "GGGGGGGGGGGGGGG"}},
        {"draw image part takes a rectangle of the picture",
         [](const Pictures &p) {
             // Takes the 2 x 2 block starting at source pixel (1, 0), which is B C over E F.
             DrawImagePart(1, 1, 1, 0, 2, 2, p.abc, 0);
             // A 5 x 5 request from (2, 1) is cut to the picture, leaving only F.
             DrawImagePart(4, 1, 2, 1, 5, 5, p.abc, 0);
             // The source column at x -1 lies off the picture and is left undrawn, but A still
             // lands one place right, at x 7. The negative width on the next line draws nothing.
             DrawImagePart(6, 1, -1, 0, 2, 1, p.abc, 0);
             DrawImagePart(9, 1, 0, 0, -2, 2, p.abc, 0);
         },
         0, 0, {"GGGGGGGGGG", "GBCGFGGAGG", "GEFGGGGGGG", "GGGGGGGGGG"}},
    };
    // Each case gets a fresh screen, fresh pictures and reset settings from the manual SetUp.
    // TearDown restores the settings before the next case.
    for (const Case &c : cases) {
        SetUp();
        c.draw(pics);
        Expect(c.x0, c.y0, c.rows, c.rule);
        TearDown();
    }
}

// Pictures hanging over each edge of the screen show exactly their part inside it.
TEST_F(Draw, ClipsAtEveryEdge)
{
    // With the top-left at (-1, -1), only the picture's bottom-right E F falls on the screen.
    DrawImage(-1, -1, pics.abc, 0);
    Expect(0, 0, {"EFG", "GGG"}, "top-left corner");
    DrawImage(ScreenWidth - 2, ScreenHeight - 1, pics.abc, 0);
    Expect(ScreenWidth - 3, ScreenHeight - 2, {"GGG", "GAB"}, "bottom-right corner");
    // A mirrored target spanning x ScreenWidth - 2 to ScreenWidth + 1 shows only C B, the first
    // two of the mirrored C B A.
    DrawImageStretched(ScreenWidth + 1, 10, ScreenWidth - 2, 12, pics.abc, 0);
    Expect(ScreenWidth - 3, 10, {"GCB", "GFE"}, "mirrored over the right edge");
    // The whole-pixel centre of the 3 x 2 picture is (1, 1), so a centre at (1, ScreenHeight) puts
    // the top row on the last screen row.
    DrawImageRotated(1, ScreenHeight, 1.0, 0.0, pics.abc, 0, 0);
    Expect(0, ScreenHeight - 2, {"GGGG", "ABCG"}, "rotated over the bottom edge");
    // The outline spans x -5..1 and y 20..23. Its left side is off screen, so only the top, bottom
    // and right-hand column at x 1 remain.
    DrawBox(-5, 20, 2, 24, Colour('W'), 0);
    Expect(0, 20, {"WWG", "GWG", "GWG", "WWG"}, "outline cut by the left edge shows no left side");
    // With the centre one row above the screen, row 0 is one row away and gets x -1..1 around the
    // centre, and row 1 gets only the centre.
    DrawCircle(ScreenWidth / 2, -1, 2, Colour('W'), 1);
    Expect(ScreenWidth / 2 - 2, 0, {"GWWWG", "GGWGG", "GGGGG"}, "circle cut by the top edge");
}

// Coordinates at the ends of int's range are clipped like any other, never overflowed.
TEST_F(Draw, ExtremeCoordinatesStayInBounds)
{
    // ASSERT inside the lambda returns only from the lambda, which still stops the scan at the
    // first changed pixel.
    const auto expectUntouched = [](const char *what) {
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x)
                ASSERT_EQ(ScreenPixels()[y * ScreenWidth + x], Colour('G')) << what << " at " << x << "," << y;
    };
    const int far[] = {INT_MIN, INT_MIN + 1, -100000, 100000, INT_MAX - 1, INT_MAX};
    for (int a : far)
        for (int b : far) {
            DrawImage(a, b, pics.abc, 1);
            DrawImage(a, 0, pics.abc, 0);
            DrawImagePart(0, b, 0, 0, 3, 2, pics.abc, 0);
            // XOR with a small number keeps the second corner within a few pixels of the first,
            // even at INT_MAX or INT_MIN, so no target here reaches the screen.
            DrawImageStretched(a, b, a ^ 1, b ^ 1, pics.abc, 1);
            DrawImageStretched(a, 0, a ^ 7, 5, pics.abc, 0);
            DrawImageRotated(a, b, 3.0, 0.5, pics.abc, 0, 1);
            DrawBox(a, b, a ^ 7, b ^ 7, Colour('A'), 1);
            DrawBox(a, 0, a ^ 7, 5, Colour('A'), 0);
            DrawCircle(a, b, 1000, Colour('A'), 1);
            DrawCircle(0, b, 1000, Colour('A'), 0);
            // Capturing writes into quad, not onto the screen, so the screen check that follows is
            // unaffected.
            CaptureScreen(a, b, a ^ 3, b ^ 3, pics.quad);
        }
    DrawCircle(0, 0, INT_MAX, Colour('A'), 0);
    // Tiny, infinite or zero scales and a NaN angle must each draw nothing at all.
    DrawImageRotated(0, 0, 1e-300, 1.0, pics.abc, 0, 0);
    DrawImageRotated(0, 0, 1.0 / 0.0, 1.0, pics.abc, 0, 0);
    DrawImageRotated(0, 0, 1.0, 0.0 / 0.0, pics.abc, 0, 0);
    DrawImageRotated(0, 0, 0.0, 0.0, pics.abc, 0, 0);
    expectUntouched("far-away, degenerate or unscalable draws");

    DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, pics.column, 0);
    // Screen (0, 0) lies just past the middle of the INT_MIN..INT_MAX span, so of the four rows A
    // B C D it samples the third, C.
    Expect(0, 0, {"CC", "CC"}, "a picture stretched over the whole int range shows the row past its middle");
    DrawBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, Colour('W'), 1);
    // Checking the last screen pixel shows the exclusive INT_MAX edge still covers the whole
    // screen.
    Expect(ScreenWidth - 1, ScreenHeight - 1, {"W"}, "a box over the whole range fills the screen");
    DrawCircle(0, 0, INT_MAX, Colour('B'), 1);
    Expect(ScreenWidth - 1, ScreenHeight - 1, {"B"}, "a huge disc covers the screen");
    DrawImageRotated(0, 0, 1e300, 1.0, pics.abc, 0, 0);
    // Under a huge scale, every screen pixel maps to the picture's whole-pixel centre (1, 1),
    // which is E.
    Expect(ScreenWidth - 1, ScreenHeight - 1, {"E"}, "a huge scale spreads the pixel under the centre");
}

// A handle never given out, -1 (a failed load) or one freed with all images draws nothing.
TEST_F(Draw, UnknownHandlesDrawNothing)
{
    // Set to 7 first, so the checks prove GetImageSize really wrote the 3 x 2 size.
    int width = 7, height = 7;
    EXPECT_EQ(GetImageSize(pics.abc, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    int freed = pics.abc;
    FreeAllImages();
    for (int handle : {-1, freed, 12345, INT_MIN}) {
        DrawImage(0, 0, handle, 0);
        DrawImageStretched(0, 0, 5, 5, handle, 0);
        DrawImageRotated(2, 2, 1.0, 1.0, handle, 0, 0);
        DrawImagePart(0, 0, 0, 0, 2, 2, handle, 0);
        CaptureScreen(0, 0, 5, 5, handle);
        // Every drawing call with these handles is a no-op, and the size query reports -1.
        EXPECT_EQ(GetImageSize(handle, &width, &height), -1) << handle;
    }
    Expect(0, 0, {"GGGGGG", "GGGGGG", "GGGGGG", "GGGGGG", "GGGGGG"}, "nothing was drawn");
    // Zero or negative sides, a side over MaxPictureSide, and a MaxPictureSide-square picture over
    // the pixel budget are all refused with -1.
    EXPECT_EQ(MakeOffscreenImage(0, 5), -1);
    EXPECT_EQ(MakeOffscreenImage(5, -1), -1);
    EXPECT_EQ(MakeOffscreenImage(MaxPictureSide + 1, 1), -1);
    EXPECT_EQ(StorePicture(MaxPictureSide, MaxPictureSide, nullptr), -1) << "over the pixel budget";
}

TEST_F(Draw, ClearScreenBlackensAllAndPicturesSurviveIt)
{
    ClearScreen();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        ASSERT_EQ(ScreenPixels()[i], 0u) << i;
    DrawImage(0, 0, pics.abc, 0);
    // The fourth pixel stays 'K' from the clear, while the stored picture still draws A B C.
    Expect(0, 0, {"ABCK"}, "pictures stay through a cleared screen");
    EXPECT_EQ(ColourFromRgb(255, 128, 1), 0xFF8001u);
    // -4 clamps to 0 and 300 clamps to 255.
    EXPECT_EQ(ColourFromRgb(-4, 300, 0), 0x00FF00u) << "channels are clamped to 0..255";
}

} // namespace
