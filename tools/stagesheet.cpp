// stagesheet.cpp -- vortane-stagesheet: every stage's map and its opening view, on contact sheets
//
//   vortane-stagesheet [--data DIR] [--stages A-B] OUTDIR
// writes OUTDIR/stage-maps-1.png and -2.png (stages 1-25 and 26-50: each whole 20 by 20
// map drawn with the game's own tiles and sprites) and OUTDIR/stage-views-1.png and -2.png
// (the picture of each stage's first play frame, exactly as the game draws it on the
// headless back end, at half size). Drawn with the game's pictures and fonts.
#include "game/rungame.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "tools/lib/inprocess_game.h"
#include "world/assets.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Across = 5, Down = 5;               // cells of one sheet
constexpr int MapTile = 20;                       // pixels per tile on the map sheets
constexpr int MapSide = 20 * MapTile;             // 400
constexpr int Label = 28;                         // label strip above every cell
constexpr int Gap = 8;

struct Sheet {
    int width, height;
    std::vector<uint32_t> pixels;
    Sheet(int w, int h) : width(w), height(h), pixels((size_t)w * h, 0x202020) {}
    // Copies the screen's rectangle (sx, sy, w, h), every `step`-th pixel, to (x, y).
    void Take(int x, int y, int sx, int sy, int w, int h, int step)
    {
        const uint32_t *screen = ScreenPixels();
        for (int j = 0; j < h / step; j++)
            for (int i = 0; i < w / step; i++) {
                int tx = x + i, ty = y + j;
                if (tx < width && ty < height)
                    pixels[(size_t)ty * width + tx] = screen[(sy + j * step) * ScreenWidth + sx + i * step];
            }
    }
};

void DrawLabel(const char *text)
{
    DrawBox(0, 0, ScreenWidth, Label, ColourFromRgb(32, 32, 32), 1);
    DrawText(4, 2, text, ColourFromRgb(255, 255, 255), fontSmall);
}

// The whole map of the loaded stage at MapTile pixels a tile, top-left at (0, Label).
void DrawMap(int stage)
{
    ClearScreen();
    for (int column = StageFirst; column <= StageLast; column++)
        for (int row = StageFirst; row <= StageLast; row++) {
            int x = (column - StageFirst) * MapTile, y = Label + (row - StageFirst) * MapTile;
            int t = TileAt(column, row);
            if (t >= 0 && t <= 9)
                DrawImageStretched(x, y, x + MapTile, y + MapTile, tileImages[t], 0);
        }
    // Objects at their cells, drawn at the map's scale from their own cells' size.
    for (int i = 0; i < objectCount && i < SlotCount; i++) {
        const StageObject &o = objectTable[i];
        if (i > 0 && o.state != StateLive)
            continue;
        const KindInfo &k = kindTable[o.kind];
        int frame = i == 0 ? 7 : o.kind <= KindUltimateItem ? 1 : 1 - o.dir;
        if (frame < 0 || frame >= 12)
            frame = 1;
        int w = k.cellW * MapTile / 48, h = k.cellH * MapTile / 48;
        int cx = (int)((o.x - StageFirst + 0.5) * MapTile), cy = Label + (int)((o.y - StageFirst + 0.5) * MapTile);
        DrawImageStretched(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, k.frames[frame], 1);
    }
    char text[96];
    snprintf(text, sizeof text, "%d   keys %d  flips %d", stage, keysRequired, gravityCharges);
    DrawLabel(text);
}

}  // namespace

int main(int argc, char **argv)
{
    std::string data = "data", out;
    int first = 1, last = 50;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (arg == "--stages" && i + 1 < argc && sscanf(argv[i + 1], "%d-%d", &first, &last) == 2)
            i++;
        else if (out.empty() && arg[0] != '-')
            out = arg;
        else {
            fprintf(stderr, "vortane-stagesheet: usage: vortane-stagesheet [--data DIR] [--stages A-B] OUTDIR\n");
            return 2;
        }
    }
    if (out.empty() || first < 1 || last < first) {
        fprintf(stderr, "vortane-stagesheet: usage: vortane-stagesheet [--data DIR] [--stages A-B] OUTDIR\n");
        return 2;
    }
    if (OpenGameInProcess(data) != 0)
        return 2;
    SetHeadlessDrawing(1);
    LoadStartupAssets();

    const int perSheet = Across * Down;
    const int mapW = MapSide + Gap, mapH = MapSide + Label + Gap;
    const int viewW = ScreenWidth / 2 + Gap, viewH = ScreenHeight / 2 + Label + Gap;
    int status = 0;
    for (int sheet = 0; first + sheet * perSheet <= last; sheet++) {
        Sheet maps(Across * mapW, Down * mapH), views(Across * viewW, Down * viewH);
        for (int k = 0; k < perSheet; k++) {
            int stage = first + sheet * perSheet + k;
            if (stage > last)
                break;
            int x = (k % Across), y = (k / Across);
            if (LoadStageFresh(stage, 16) != 0) {
                fprintf(stderr, "vortane-stagesheet: no stage %d in %s\n", stage, data.c_str());
                status = 1;
                continue;
            }
            DrawMap(stage);
            maps.Take(x * mapW, y * mapH, 0, 0, MapSide, MapSide + Label, 1);
            // The first play frame: the first pass with nothing held, drawn and presented.
            if (StepPass(0) != PassGoesOn) {
                status = 1;
                continue;
            }
            views.Take(x * viewW, y * viewH + Label, 0, 0, ScreenWidth, ScreenHeight, 2);
            char text[32];
            snprintf(text, sizeof text, "%d", stage);
            ClearScreen();
            DrawLabel(text);
            views.Take(x * viewW, y * viewH, 0, 0, ScreenWidth / 2, Label, 1);
        }
        char mapsPath[1024], viewsPath[1024];
        snprintf(mapsPath, sizeof mapsPath, "%s/stage-maps-%d.png", out.c_str(), sheet + 1);
        snprintf(viewsPath, sizeof viewsPath, "%s/stage-views-%d.png", out.c_str(), sheet + 1);
        if (SavePng(mapsPath, maps.width, maps.height, maps.pixels.data()) != 0 ||
            SavePng(viewsPath, views.width, views.height, views.pixels.data()) != 0) {
            fprintf(stderr, "vortane-stagesheet: cannot write into %s\n", out.c_str());
            return 1;
        }
    }
    return status;
}
