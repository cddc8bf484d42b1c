// contactsheet.cpp -- vortane-contactsheet DATADIR OUT.png [SCALE] [--panel PANEL.png]: every picture on one page
//
// Each file is read through the game's own loader, cut into the cells the game cuts it
// into and laid out with its name and size; what the game treats as transparent is shown
// on a grey checker so the edges of sprites can be judged. Small sheets are magnified by
// SCALE (2 by default, the size they appear at in the doubled window). After the files
// come the game's own pictures, drawn by its routines on the headless back end over the
// same data: play under either gravity, the gates turning, the status panel (also written
// alone with --panel) and the title menu.
#include "tools/lib/art_catalogue.h"
#include "tools/lib/art_font.h"
#include "tools/lib/art_palette.h"

#include "game/titlemenu.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "present/gateturn.h"
#include "present/playfield.h"
#include "present/statuspanel.h"
#include "world/assets.h"
#include "world/gateflip.h"
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr uint32_t PageColour = Rgb(58, 58, 64);
constexpr uint32_t LabelColour = Rgb(236, 236, 236);
constexpr int Gap = 4;

Canvas Loaded(const std::string &path)
{
    int image = LoadImage(path.c_str());
    int width = 0, height = 0;
    const uint32_t *pixels = PicturePixels(image, &width, &height);
    Canvas out;
    if (!pixels)
        return out;
    out = Canvas(width, height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = pixels[i] & 0xFFFFFF;
    return out;
}

// The picture with pure black shown as a checker, when the game leaves black out.
Canvas Shown(const Canvas &picture, bool transparent, int scale)
{
    Canvas big = Magnify(picture, scale);
    if (!transparent)
        return big;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            if (big.Get(x, y) == Transparent)
                big.Set(x, y, ((x / 8 + y / 8) & 1) ? Rgb(96, 96, 104) : Rgb(80, 80, 88));
    return big;
}

// One file: its label, then its cells with a gap between them and each cell's number.
Canvas Entry(const ArtFile &file, const Canvas &picture, int scale)
{
    char label[96];
    std::snprintf(label, sizeof label, "%s %dX%d", file.name, picture.width, picture.height);
    if (picture.width == 0) {
        Canvas missing(PixelTextWidth(label, 2) + 200, 20, PageColour);
        DrawPixelText(missing, 0, 2, std::string(label) + " MISSING", Rgb(255, 96, 96), 2);
        return missing;
    }
    int fileCellW = 0, fileCellH = 0;
    ArtCell(file, picture, &fileCellW, &fileCellH);
    int across = picture.width / fileCellW, down = picture.height / fileCellH;
    int factor = scale;
    while (factor > 1 && (across * (fileCellW * factor + Gap) > 1400 || fileCellH * factor > 400))
        --factor;
    int cellW = fileCellW * factor, cellH = fileCellH * factor;
    bool numbered = across * down > 1;
    int pitchX = cellW + Gap, pitchY = cellH + Gap + (numbered ? 10 : 0);
    int width = std::max(across * pitchX, PixelTextWidth(label, 2)) + Gap;
    Canvas entry(width, 20 + down * pitchY, PageColour);
    DrawPixelText(entry, 0, 2, label, LabelColour, 2);
    for (int row = 0; row < down; ++row)
        for (int col = 0; col < across; ++col) {
            Canvas cell = Crop(picture, col * fileCellW, row * fileCellH, fileCellW, fileCellH);
            int x = col * pitchX, y = 20 + row * pitchY;
            if (numbered)
                DrawPixelText(entry, x, y, std::to_string(row * across + col), Rgb(170, 170, 180), 1);
            Blit(entry, Shown(cell, file.transparent, factor), x, y + (numbered ? 9 : 0));
        }
    return entry;
}

// The game's own picture on the headless back end, as a Canvas.
Canvas Screen()
{
    Canvas out(ScreenWidth, ScreenHeight);
    out.pixels.assign(ScreenPixels(), ScreenPixels() + ScreenWidth * ScreenHeight);
    for (uint32_t &p : out.pixels)
        p &= 0xFFFFFF;
    return out;
}

// A stage corner in play around the player at (12, 12): tiles by digit, objects by the
// stage file's letters ('i' faces right and carries a key), 'X' a walker's blast.
void BuildPlayWorld()
{
    static const char *const layout[11] = {
        "11111111111", "19000000051", "1000C00X331", "1M000000001", "100000D0001", "10B00A000E1",
        "12221110111", "1i0J00K0L01", "11114441111", "11111111111", "11111111111",
    };
    static const struct {
        char letter;
        int kind, dir;
    } letters[] = {
        {'B', KindFallingKey, 1}, {'C', KindFloatingKey, 1}, {'D', KindSwitchItem, -1}, {'E', KindUltimateItem, -1},
        {'i', KindWalker, 1},     {'J', KindLedgeWalker, -1}, {'K', KindChaser, -1},    {'L', KindFlyer, -1},
        {'M', KindBoss, -1},      {'X', KindWalker, 1},
    };
    for (int c = 0; c < GridSize; ++c)
        for (int r = 0; r < GridSize; ++r)
            SetTile(c, r, TileBlock);
    objectCount = 1;
    objectTable[0] = StageObject{KindPlayer, 12, 12, StateLive, 0, 1, 0};
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col) {
            char ch = layout[row][col];
            const int column = 7 + col, gridRow = 7 + row;
            SetTile(column, gridRow, ch >= '0' && ch <= '9' ? ch - '0' : TileEmpty);
            for (const auto &l : letters)
                if (l.letter == ch) {
                    objectTable[objectCount] = StageObject{(uint8_t)l.kind, (double)column, (double)gridRow,
                                                           StateLive, ch == 'i', l.dir, 0};
                    if (ch == 'X') {
                        objectTable[objectCount].state = StateDying;
                        objectTable[objectCount].timer = 4;   // blast picture 4
                    }
                    objectCount++;
                }
        }
    stageNumber = 1;
    keysRequired = 5;
    keysCollected = 2;
    gravityCharges = 8;
    powerMeter = 70;
    ultimateTime = 40;
}

// The whole picture of play as the game draws it, under either gravity.
Canvas PlayScreen(int sign)
{
    BuildPlayWorld();
    gravitySign = sign;
    ClearScreen();
    DrawGamePicture(0);
    return Screen();
}

// The status panel as the game draws it: 3 of 5 keys, 7 flips, meter 99.9, ultimate 50.
Canvas PanelPicture()
{
    stageNumber = 7;
    keysRequired = 5;
    keysCollected = 3;
    gravityCharges = 7;
    powerMeter = 99.9;
    ultimateTime = 50;
    ClearScreen();
    DrawStatusPanel();
    return Crop(Screen(), FieldSize, 0, ScreenWidth - FieldSize, ScreenHeight);
}

// A gate right of the player turning over, as FlipGates draws it, at several angles.
Canvas GateTurn()
{
    for (int c = 0; c < GridSize; ++c)
        for (int r = 0; r < GridSize; ++r)
            SetTile(c, r, r >= 13 ? TileBlock : TileEmpty);
    objectCount = 1;
    objectTable[0] = StageObject{KindPlayer, 12, 12, StateLive, 0, 1, 0};
    gravitySign = 1;
    SetTile(13, 12, TileHazardTop);
    MarkTurningGates();
    const int angles[] = {0, 30, 45, 60, 89, 100, 135, 150, 179};
    Canvas strip(9 * (144 + Gap), 144, PageColour);
    for (int n = 0; n < 9; ++n) {
        ClearScreen();
        DrawTiles();
        DrawTurningGates(angles[n]);
        // The gate's cell centre is one tile right of the player's, at (288, 240).
        Blit(strip, Crop(Screen(), FieldCentre + TilePixels - 72, FieldCentre - 72, 144, 144), n * (144 + Gap), 0);
    }
    SettleTurnedGates();
    return strip;
}

Canvas Labelled(const char *label, const Canvas &picture)
{
    Canvas entry(std::max(picture.width, PixelTextWidth(label, 2)), picture.height + 20, PageColour);
    DrawPixelText(entry, 0, 2, label, LabelColour, 2);
    Blit(entry, picture, 0, 20);
    return entry;
}

// Shelves: entries left to right until the page width, then a new shelf.
int SavePage(const std::vector<Canvas> &entries, const char *path)
{
    const int pageWidth = 1440;
    int x = Gap, y = Gap, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Canvas &entry : entries) {
        if (x > Gap && x + entry.width > pageWidth) {
            x = Gap;
            y += shelf + 3 * Gap;
            shelf = 0;
        }
        places.push_back({x, y});
        x += entry.width + 4 * Gap;
        shelf = std::max(shelf, entry.height);
    }
    Canvas page(pageWidth, y + shelf + Gap, PageColour);
    for (size_t i = 0; i < entries.size(); ++i)
        Blit(page, entries[i], places[i].first, places[i].second);
    return SavePng(path, page.width, page.height, page.pixels.data());
}

// The title menu is the game's own loop: it runs on the headless back end until the
// script of held keys ends, and the page is finished with its last picture.
std::vector<Canvas> pageEntries;
std::string pagePath;

void FinishWithTitle(int, int)
{
    pageEntries.push_back(Labelled("TITLE", Screen()));
    if (SavePage(pageEntries, pagePath.c_str()) != 0) {
        std::fprintf(stderr, "vortane-contactsheet: cannot write %s\n", pagePath.c_str());
        std::fflush(nullptr);
        _exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string panelPath;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--panel") {
            panelPath = args[i + 1];
            args.erase(args.begin() + (long)i, args.begin() + (long)i + 2);
            break;
        }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: vortane-contactsheet DATADIR OUT.png [SCALE] [--panel PANEL.png]\n");
        return 2;
    }
    int scale = args.size() == 3 ? std::atoi(args[2].c_str()) : 2;
    if (scale < 1 || scale > 8)
        scale = 2;

    for (const ArtFile &file : ArtFiles()) {
        Canvas picture = Loaded(args[0] + "/" + file.name);
        pageEntries.push_back(Entry(file, picture, scale));
    }

    // The game's own drawing over the game's own data, as start-up loads it.
    SetDataFolder(args[0].c_str());
    SetSaveFilePath("/nonexistent/vortane-contactsheet/save.dat");   // the title as on a first run
    frameSeconds = NominalFrameMilliseconds * 0.001;
    InitKindTable();
    LoadStartupAssets();
    pageEntries.push_back(Labelled("IN PLAY", PlayScreen(1)));
    pageEntries.push_back(Labelled("IN PLAY, GRAVITY UP: THE WORLD MIRRORED", PlayScreen(-1)));
    pageEntries.push_back(Labelled("GATES TURNING", GateTurn()));
    Canvas panel = PanelPicture();
    pageEntries.push_back(Labelled("STATUS PANEL", panel));
    if (!panelPath.empty() && SavePng(panelPath.c_str(), panel.width, panel.height, panel.pixels.data()) != 0) {
        std::fprintf(stderr, "vortane-contactsheet: cannot write %s\n", panelPath.c_str());
        return 1;
    }

    pagePath = args[1];
    SetHeadlessScript({{40, 0}});   // the title shown for 40 frames, nothing pressed
    SetHeadlessStopAction(FinishWithTitle);
    TitleMenu(0);
    return 1;   // the menu cannot return without a key pressed
}
