// benchdraw.cpp -- times the drawing of a whole game-like picture, ours against SDL's software renderer
//
// Usage: vortane-benchdraw [pictures] [data folder]
// The picture: 144 opaque 48x48 tiles (a 12 by 12 window, scrolled off the grid), 20
// transparent 48x48 sprites, the 160x480 panel, 11 transparent 30x30 icons, 4 boxes
// blended at alpha 64, two bars with outlines and 8 short texts. It prints milliseconds per
// picture (processor time, the best of short rounds) for the platform's drawing and for the same picture through SDL's own software
// renderer into a 640x480 surface. A measurement, not a test.
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

uint32_t seed = 12345;

// This thread's processor time: what the drawing costs, whatever else the machine runs.
double CpuMilliseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

uint32_t NextRandom()
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// A picture of noise; with holes, about a third of it pure black.
std::vector<uint32_t> Noise(int width, int height, bool holes)
{
    std::vector<uint32_t> px((size_t)width * height);
    for (uint32_t &p : px)
        p = holes && NextRandom() % 3 == 0 ? 0 : (NextRandom() & 0xFFFFFF) | 0x010101;
    return px;
}

struct Scene {
    int tiles[10], sprites[4], panel, icons[3];
    std::vector<std::vector<uint32_t>> tilePx, spritePx, iconPx;
    std::vector<uint32_t> panelPx;
    int fontSmall, fontMenu;
};

const char *const texts[8] = {"STAGE 07", "KEY", "GRAVITY", "PWR METER", "ULTIMATE", "MISS!", "12", "GO"};
const int textX[8] = {495, 495, 495, 495, 495, 180, 40, 300};
const int textY[8] = {120, 160, 225, 320, 375, 150, 20, 60};

void DrawOurs(const Scene &s)
{
    const int fx = 17, fy = 31;
    for (int a = -5; a <= 6; ++a)
        for (int c = -5; c <= 6; ++c)
            DrawImage(216 + 48 * c - fx, 216 + 48 * a - fy, s.tiles[(a * 7 + c * 3 + 100) % 10], 0);
    for (int i = 0; i < 20; ++i)
        DrawImage(20 + (i * 97) % 420, 30 + (i * 61) % 400, s.sprites[i % 4], 1);
    DrawImage(480, 0, s.panel, 0);
    SetBlendMode(BlendAlpha, 64);
    DrawBox(495, 185, 625, 215, 0, 1);
    DrawBox(495, 250, 625, 310, 0, 1);
    DrawBox(495, 345, 625, 365, 0, 1);
    DrawBox(495, 400, 625, 420, 0, 1);
    SetBlendMode(BlendNone, 0);
    for (int i = 0; i < 5; ++i)
        DrawImage(495 + 20 * i, 185, s.icons[i < 3 ? 0 : 1], 1);
    for (int i = 0; i < 6; ++i)
        DrawImage(495 + 20 * i, 250, s.icons[2], 1);
    DrawBox(495, 345, 495 + 90, 365, ColourFromRgb(255, 130, 0), 1);
    DrawBox(495, 345, 625, 365, 0xFFFFFF, 0);
    DrawBox(495, 400, 625, 420, 0xFFFFFF, 0);
    for (int i = 0; i < 8; ++i)
        DrawText(textX[i], textY[i], texts[i], 0xFFFFFF, i == 0 ? s.fontMenu : s.fontSmall);
}

SDL_Texture *Texture(SDL_Renderer *r, const std::vector<uint32_t> &px, int w, int h, bool holes)
{
    SDL_Texture *t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    if (holes) {
        // SDL's textures carry their transparency as a colour key via a surface round trip.
        SDL_DestroyTexture(t);
        SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(px.data()), w, h, 32, w * 4,
                                                                  SDL_PIXELFORMAT_RGB888);
        SDL_SetColorKey(surface, SDL_TRUE, 0);
        t = SDL_CreateTextureFromSurface(r, surface);
        SDL_FreeSurface(surface);
    }
    return t;
}

double TimeSdl(const Scene &s, int count)
{
    SDL_Surface *target = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer *r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r)
        return -1;
    SDL_Texture *tiles[10], *sprites[4], *icons[3], *textTex[8];
    for (int i = 0; i < 10; ++i)
        tiles[i] = Texture(r, s.tilePx[i], 48, 48, false);
    for (int i = 0; i < 4; ++i)
        sprites[i] = Texture(r, s.spritePx[i], 48, 48, true);
    for (int i = 0; i < 3; ++i)
        icons[i] = Texture(r, s.iconPx[i], 30, 30, true);
    SDL_Texture *panel = Texture(r, s.panelPx, 160, 480, false);
    // Text as ready-made pictures of about the size of ours: SDL only copies them.
    for (int i = 0; i < 8; ++i)
        textTex[i] = Texture(r, Noise(18 * (int)strlen(texts[i]), 24, true), 18 * (int)strlen(texts[i]), 24, true);
    double start = CpuMilliseconds();
    for (int n = 0; n < count; ++n) {
        const int fx = 17, fy = 31;
        for (int a = -5; a <= 6; ++a)
            for (int c = -5; c <= 6; ++c) {
                SDL_Rect d{216 + 48 * c - fx, 216 + 48 * a - fy, 48, 48};
                SDL_RenderCopy(r, tiles[(a * 7 + c * 3 + 100) % 10], nullptr, &d);
            }
        for (int i = 0; i < 20; ++i) {
            SDL_Rect d{20 + (i * 97) % 420, 30 + (i * 61) % 400, 48, 48};
            SDL_RenderCopy(r, sprites[i % 4], nullptr, &d);
        }
        SDL_Rect p{480, 0, 160, 480};
        SDL_RenderCopy(r, panel, nullptr, &p);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 64);
        const SDL_Rect boxes[4] = {{495, 185, 130, 30}, {495, 250, 130, 60}, {495, 345, 130, 20}, {495, 400, 130, 20}};
        SDL_RenderFillRects(r, boxes, 4);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        for (int i = 0; i < 11; ++i) {
            SDL_Rect d{495 + 20 * (i < 5 ? i : i - 5), i < 5 ? 185 : 250, 30, 30};
            SDL_RenderCopy(r, icons[i < 3 ? 0 : i < 5 ? 1 : 2], nullptr, &d);
        }
        SDL_SetRenderDrawColor(r, 255, 130, 0, 255);
        SDL_Rect bar{495, 345, 90, 20};
        SDL_RenderFillRect(r, &bar);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderDrawRect(r, &boxes[2]);
        SDL_RenderDrawRect(r, &boxes[3]);
        for (int i = 0; i < 8; ++i) {
            SDL_Rect d{textX[i], textY[i], 18 * (int)strlen(texts[i]), 24};
            SDL_RenderCopy(r, textTex[i], nullptr, &d);
        }
        SDL_RenderPresent(r);
    }
    double ms = CpuMilliseconds() - start;
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ms / count;
}

} // namespace

int main(int argc, char **argv)
{
    int count = argc > 1 ? atoi(argv[1]) : 2000;
    if (count <= 0)
        count = 2000;
    if (argc > 2)
        SetDataFolder(argv[2]);
    Scene s{};
    for (int i = 0; i < 10; ++i) {
        s.tilePx.push_back(Noise(48, 48, false));
        s.tiles[i] = StorePicture(48, 48, s.tilePx.back().data());
    }
    for (int i = 0; i < 4; ++i) {
        s.spritePx.push_back(Noise(48, 48, true));
        s.sprites[i] = StorePicture(48, 48, s.spritePx.back().data());
    }
    for (int i = 0; i < 3; ++i) {
        s.iconPx.push_back(Noise(30, 30, true));
        s.icons[i] = StorePicture(30, 30, s.iconPx.back().data());
    }
    s.panelPx = Noise(160, 480, false);
    s.panel = StorePicture(160, 480, s.panelPx.data());
    s.fontSmall = CreateFont("Arial Black", 24, 3, 2);
    s.fontMenu = CreateFont("Arial Black", 32, 3, 2);
    if (s.fontSmall < 0 || s.fontMenu < 0)
        fprintf(stderr, "benchdraw: no font under %s/fonts; timing without text\n", DataFolder());

    DrawOurs(s);    // first touch of every page, outside the timing
    // Short rounds, keeping the best, so that other work on the machine weighs less.
    const int perRound = 20;
    double ours = 1e9, sdl = 1e9;
    for (int round = 0; round * perRound < count; ++round) {
        double start = CpuMilliseconds();
        for (int n = 0; n < perRound; ++n)
            DrawOurs(s);
        ours = std::min(ours, (CpuMilliseconds() - start) / perRound);
    }
    for (int round = 0; round * perRound < count; ++round)
        sdl = std::min(sdl, TimeSdl(s, perRound));
    printf("platform drawing: %.4f ms per picture (%d pictures)\n", ours, count);
    if (sdl >= 0)
        printf("SDL software renderer, same picture: %.4f ms per picture (%.1fx ours)\n", sdl, sdl / ours);
    FreeAllFonts();
    FreeAllImages();
    return 0;
}
