// contactsheet.cpp -- vortane-contactsheet DATADIR OUT.png [SCALE]: every picture file on one page, cell by cell
//
// Each file is read through the game's own loader, cut into the cells the game cuts it
// into and laid out with its name and size; what the game treats as transparent is shown
// on a grey checker so the edges of sprites can be judged. Small sheets are magnified by
// SCALE (2 by default, the size they appear at in the doubled window). After the files
// come two made-up screens, one in play and one of the title, put together from the same
// pictures the way the game draws them.
#include "tools/lib/art_catalogue.h"
#include "tools/lib/art_font.h"
#include "tools/lib/art_palette.h"

#include "platform/picture.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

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

void BlendBlack(Canvas &screen, int left, int top, int right, int bottom, int alpha)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            screen.Set(x, y, MixColour(Transparent, screen.Get(x, y), alpha));
}

void Outline(Canvas &screen, int left, int top, int right, int bottom, uint32_t colour)
{
    FillRect(screen, left, top, right - left, 1, colour);
    FillRect(screen, left, bottom - 1, right - left, 1, colour);
    FillRect(screen, left, top, 1, bottom - top, colour);
    FillRect(screen, right - 1, top, 1, bottom - top, colour);
}

Canvas Cell(const Canvas &sheet, int index, int cellW, int cellH)
{
    int across = sheet.width / cellW;
    if (across == 0)
        return Canvas(cellW, cellH);
    return Crop(sheet, index % across * cellW, index / across * cellH, cellW, cellH);
}

// A stage corner in play, centred on the player as the game draws it: tiles by digit,
// objects by the stage file's letters, 'X' a blast in progress.
Canvas PlayScreen(std::map<std::string, Canvas> &pictures, bool missed)
{
    static const char *const layout[11] = {
        "11111111111", "19000000051", "1000C00X331", "1M000000001", "100000D0001", "10B00A000E1",
        "12221110111", "1i0J00K0L01", "11114441111", "11111111111", "11111111111",
    };
    Canvas screen(640, 480);
    const Canvas &tiles = pictures["map.bmp"];
    // The player's cell (5, 5) has its top-left at (216, 216), so every cell sits 24 pixels up and left.
    auto left = [](int col) { return col * 48 - 24; };
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col) {
            char c = layout[row][col];
            int code = c >= '0' && c <= '9' ? c - '0' : 0;
            Blit(screen, Cell(tiles, code, 48, 48), left(col), left(row));
        }
    struct Sprite {
        char letter;
        const char *file;
        int frame, cellW, cellH;
    };
    static const Sprite sprites[] = {
        {'A', "char0.bmp", 4, 48, 48},  {'B', "key1.bmp", 0, 48, 48},   {'C', "key2.bmp", 0, 48, 48},
        {'D', "item1.bmp", 0, 48, 48},  {'E', "item2.bmp", 1, 48, 48},  {'i', "enemy1.bmp", 0, 48, 48},
        {'J', "enemy2.bmp", 2, 48, 48}, {'K', "enemy3.bmp", 2, 48, 48}, {'L', "enemy4.bmp", 1, 48, 48},
        {'M', "boss.dat", 0, 64, 64},   {'X', "bomb1.dat", 4, 48, 48},
    };
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col)
            for (const Sprite &sprite : sprites)
                if (layout[row][col] == sprite.letter) {
                    int x = left(col) + 24 - sprite.cellW / 2, y = left(row) + 24 - sprite.cellH / 2;
                    BlitTransparent(screen, Cell(pictures[sprite.file], sprite.frame, sprite.cellW, sprite.cellH), x, y);
                    if (sprite.letter == 'i')
                        BlitTransparent(screen, Cell(pictures["key1.bmp"], 0, 48, 48), x, y - 27);
                }
    if (missed) {
        const Canvas &miss = pictures["miss.bmp"];
        for (int y = 0; y < miss.height; ++y)
            for (int x = 0; x < miss.width; ++x)
                if (uint32_t c = miss.Get(x, y); c != Transparent)
                    screen.Set(192 + x, 192 + y, MixColour(c, screen.Get(192 + x, 192 + y), 128));
        DrawPixelText(screen, 180, 150, "MISS!", LabelColour, 8);
    }

    Blit(screen, pictures["status.bmp"], 480, 0);
    BlendBlack(screen, 495, 185, 625, 215, 64);
    BlendBlack(screen, 495, 250, 625, 310, 64);
    BlendBlack(screen, 495, 345, 625, 365, 64);
    BlendBlack(screen, 495, 400, 625, 420, 64);
    DrawPixelText(screen, 495, 120, "STAGE 01", LabelColour, 3);
    DrawPixelText(screen, 495, 160, "KEY", LabelColour, 3);
    DrawPixelText(screen, 495, 225, "GRAVITY", LabelColour, 3);
    DrawPixelText(screen, 495, 320, "PWR METER", LabelColour, 2);
    DrawPixelText(screen, 495, 375, "ULTIMATE", LabelColour, 2);
    const Canvas &items = pictures["statusitem.bmp"];
    for (int i = 0; i < 5; ++i)
        BlitTransparent(screen, Cell(items, i < 2 ? 0 : 1, 30, 30), 495 + 20 * i, 185);
    for (int i = 0; i < 8; ++i)
        BlitTransparent(screen, Cell(items, 2, 30, 30), 495 + 20 * (i % 6), 250 + 30 * (i / 6));
    FillRect(screen, 495, 345, 70 * 130 / 100, 20, Rgb(255, 130, 0));
    Outline(screen, 495, 345, 625, 365, Rgb(255, 255, 255));
    FillRect(screen, 495, 400, 40 * 130 / 100, 20, Rgb(255, 160, 0));
    Outline(screen, 495, 400, 625, 420, Rgb(255, 255, 255));
    return screen;
}

// The gate turn as the game draws it: the turning picture in the cell, the gate's old
// face turned clockwise over it up to 90 degrees, then its new face from -90 back to 0.
Canvas GateTurn(std::map<std::string, Canvas> &pictures)
{
    const Canvas &tiles = pictures["map.bmp"];
    const int angles[] = {0, 30, 45, 60, 89, 100, 135, 150, 179};
    Canvas strip(9 * (144 + Gap), 144, PageColour);
    for (int n = 0; n < 9; ++n) {
        Canvas field(144, 144);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                Blit(field, Cell(tiles, row == 1 && col == 1 ? 7 : (row == 2 ? 1 : 0), 48, 48), col * 48, row * 48);
        int a = angles[n];
        Canvas face = Cell(tiles, a < 90 ? 2 : 3, 48, 48);
        double turn = (a < 90 ? a : a - 180) * 0.017453292519943295;
        double c = std::cos(turn), s = std::sin(turn);
        // Nearest pixel, turned about the picture's centre (24, 24) placed on the cell centre (72, 72).
        for (int y = 0; y < 144; ++y)
            for (int x = 0; x < 144; ++x) {
                double dx = x + 0.5 - 72, dy = y + 0.5 - 72;
                double sx = c * dx + s * dy + 24, sy = -s * dx + c * dy + 24;
                if (sx >= 0 && sy >= 0 && sx < 48 && sy < 48)
                    field.Set(x, y, face.Get((int)sx, (int)sy));
            }
        Blit(strip, field, n * (144 + Gap), 0);
    }
    return strip;
}

Canvas TitleScreen(std::map<std::string, Canvas> &pictures)
{
    Canvas screen(640, 480);
    Blit(screen, pictures["tback.bmp"], 0, 0);
    BlitTransparent(screen, pictures["title.bmp"], 0, 20);
    DrawPixelText(screen, 400, 200, "(C) VORTANE", LabelColour, 2);
    DrawPixelText(screen, 200, 250, "START", Rgb(255, 255, 64), 4);
    DrawPixelText(screen, 200, 300, "CONTINUE", LabelColour, 4);
    DrawPixelText(screen, 200, 350, "RECALCULATE FPS", LabelColour, 4);
    DrawPixelText(screen, 220, 375, "FPS: 60", LabelColour, 4);
    DrawPixelText(screen, 200, 400, "EXIT", LabelColour, 4);
    return screen;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: vortane-contactsheet DATADIR OUT.png [SCALE]\n");
        return 2;
    }
    int scale = argc == 4 ? std::atoi(argv[3]) : 2;
    if (scale < 1 || scale > 8)
        scale = 2;

    std::map<std::string, Canvas> pictures;
    std::vector<Canvas> entries;
    for (const ArtFile &file : ArtFiles()) {
        Canvas picture = Loaded(std::string(argv[1]) + "/" + file.name);
        pictures[file.name] = picture;
        entries.push_back(Entry(file, picture, scale));
    }
    for (bool missed : {false, true}) {
        Canvas play = PlayScreen(pictures, missed);
        Canvas entry(play.width, play.height + 20, PageColour);
        DrawPixelText(entry, 0, 2, missed ? "IN PLAY: A MISS" : "IN PLAY", LabelColour, 2);
        Blit(entry, play, 0, 20);
        entries.push_back(entry);
    }
    Canvas turn = GateTurn(pictures);
    Canvas turnEntry(turn.width, turn.height + 20, PageColour);
    DrawPixelText(turnEntry, 0, 2, "GATES TURNING", LabelColour, 2);
    Blit(turnEntry, turn, 0, 20);
    entries.push_back(turnEntry);
    Canvas title = TitleScreen(pictures);
    Canvas titleEntry(title.width, title.height + 20, PageColour);
    DrawPixelText(titleEntry, 0, 2, "TITLE", LabelColour, 2);
    Blit(titleEntry, title, 0, 20);
    entries.push_back(titleEntry);

    // Shelves: entries left to right until the page width, then a new shelf.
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
    if (SavePng(argv[2], page.width, page.height, page.pixels.data()) != 0) {
        std::fprintf(stderr, "vortane-contactsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
