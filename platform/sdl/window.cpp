// window.cpp -- the game's window: start-up, showing the picture in step with the display, pause, events and clock
//
// The picture goes to the display one of two ways. On a real GPU an accelerated renderer
// magnifies it and waits for the vertical blank. Without one (a virtual display, a
// machine with no graphics driver) that renderer would be a software rasteriser that
// costs several milliseconds per frame and a hundred megabytes to load, so the picture is
// magnified by whole pixels straight into the window's own surface instead, and the
// game paces itself. VORTANE_PRESENT=software or =gpu forces either; =auto asks the
// GPU renderer what it is even where no graphics device is to be seen.
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/entry.h"
#include "platform/sdl/backend.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

constexpr int MaxScale = 8;
constexpr int IconResource = 106;
constexpr int MaxIconSide = 512;
constexpr size_t MaxIconBytes = 4u << 20;
// Presents coming back faster than half a refresh this many times running mean the
// driver is not waiting for the blank.
constexpr int QuickPresentsToPace = 8;
// The pacing sleep ends this much before the deadline and the rest is waited awake: a
// sleep can overshoot by about this much.
constexpr long long SpinNanoseconds = 50000;
constexpr int LateRefreshesKept = 4;

static std::string windowTitle = "Vortane";
static double windowRate = 2.0;
static int iconResource;

static SDL_Window *window;
static SDL_Renderer *renderer;           // the GPU way only
static SDL_Texture *texture;
static SDL_Texture *bigTexture;          // the picture magnified by a whole number, to be scaled down smoothly
static int askedScale = 2;               // the window's whole magnification the game asked for
static int softwarePresent;              // 1: whole-pixel magnification into the window's surface
static SDL_Surface *frameSurface;        // the picture, for a window surface of another pixel format
static SDL_Surface *filledSurface;       // the window surface whose borders are black
static int started;
static int closed;                       // the user closed the window: sticky until shut-down
static int focused = 1;                  // assumed until the desktop says otherwise
static int pendingControls;              // the player's own controls pressed, not yet acted on
static int redraw;                       // the paused picture must be shown again
static int instanceLock = -1;            // the bound socket that marks this copy as running
constexpr int PointerShownMs = 1500;     // the pointer stays this long after the mouse last moved
static int pointerHidden;
static int pointerMovedAt = -PointerShownMs;   // NowMilliseconds of the last move
static int fittedFrame = -1;             // px of the window's frame (all four sides) at the last fit

static long long refreshNs;              // one display refresh
static int pacing;                       // 1: presents do not wait for the blank, so we wait
static long long lastPresent;            // ns
static long long nextDeadline;           // ns; 0: none yet, the next present goes at once
static int quickPresents;

static unsigned long runSeed;
static std::string recordPath;
static const double *gameFrameSeconds;

void SetWindowTitle(const char *title)
{
    windowTitle = title ? title : "";
    if (window)
        SDL_SetWindowTitle(window, windowTitle.c_str());
}

void SetWindowScale(double rate) { windowRate = rate; }
void SetWindowIcon(int resourceId) { iconResource = resourceId; }
// The game asks for a window; full screen is the player's choice (F11, Alt+Enter), kept
// in the settings. The platform writes no log either way.
void SetWindowedMode(int) {}
void SetPlatformLog(int) {}

// A socket name in Linux's abstract namespace is held by this process alone, leaves no
// file behind, and goes away by itself when the process dies, even by a crash.
// 0: this is the only copy (or the system cannot tell), -1: another copy holds it.
static int TakeInstanceLock()
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // VORTANE_LOCK_NAME gives a copy a lock of its own: the tests start copies of the game
    // beside one a player may be running, and must not see or disturb it.
    char name[64];
    const char *own = getenv("VORTANE_LOCK_NAME");
    int length = own && *own ? snprintf(name, sizeof name, "%s", own)
                             : snprintf(name, sizeof name, "vortane-%u", (unsigned)getuid());
    if (length < 0 || length >= (int)sizeof name)
        length = (int)sizeof name - 1;   // a name too long is cut, and still one name
    memcpy(address.sun_path + 1, name, (size_t)length);   // the leading 0 byte makes it abstract
    socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + (size_t)length);
    if (bind(fd, (const sockaddr *)&address, size) != 0) {
        int error = errno;
        close(fd);
        return error == EADDRINUSE ? -1 : 0;
    }
    instanceLock = fd;
    return 0;
}

static void ReleaseInstanceLock()
{
    if (instanceLock >= 0)
        close(instanceLock);
    instanceLock = -1;
}

static long long NowNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// A seed a replay can be given back: the run's random numbers come from it alone.
static void SeedRandom()
{
    runSeed = (unsigned long)((NowNs() ^ ((long long)time(nullptr) << 20)) & 0x7FFFFFFF);
    SeedChance(runSeed);
}

int NowMilliseconds() { return (int)(SDL_GetTicks64() & 0x7FFFFFFF); }

int RecordRunTo(const char *path, const double *frameSeconds)
{
    // Nothing is opened yet: a second copy must be refused before it touches the file.
    if (!path || !*path)
        return -1;
    recordPath = path;
    gameFrameSeconds = frameSeconds;
    return 0;
}

void RecordEvent(const char *name, int value)
{
    if (PlaybackActive())
        return;
    double seconds = gameFrameSeconds ? *gameFrameSeconds : 0.016;
    NoteRecordingEvent(name, value, (int)std::lround(seconds * 1000));
}

int TakeStartStage() { return 0; }

static void SetIcon()
{
    if (iconResource != IconResource)
        return;
    std::string path = std::string(DataFolder()) + "/icon.png";
    std::vector<uint8_t> bytes;
    DecodedPicture icon;
    if (ReadWholeFile(path.c_str(), bytes, MaxIconBytes) != 0 || DecodePicture(bytes.data(), bytes.size(), icon) != 0)
        return;
    if (icon.width > MaxIconSide || icon.height > MaxIconSide)
        return;
    // Pure black is the game's transparent colour in every picture, the icon too.
    for (uint32_t &pixel : icon.pixels)
        pixel = (pixel & 0xFFFFFF) ? (pixel | 0xFF000000u) : 0;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The whole-number magnification that fits the desktop's free area with the window's
// frame, from the one asked for down to 1.
static int FittingScale(int wanted, const SDL_Rect &usable, int frameW, int frameH)
{
    int scale = wanted;
    while (scale > 1 && (ScreenWidth * scale + frameW > usable.w || ScreenHeight * scale + frameH > usable.h))
        scale--;
    return scale;
}

// The largest 4:3 rectangle inside w by h, centred.
static SDL_Rect FourByThree(int w, int h)
{
    int pw = w, ph = w * 3 / 4;
    if (ph > h) {
        ph = h;
        pw = h * 4 / 3;
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// Whether the picture fills a room of w by h rather than showing whole pixels: as the
// player chose, or by itself where whole pixels would leave more than a third of it unused.
static int Filling(int w, int h)
{
    int mode = PictureModeChosen();
    if (mode != PictureAuto)
        return mode == PictureFill;
    int scale = w / ScreenWidth < h / ScreenHeight ? w / ScreenWidth : h / ScreenHeight;
    scale = scale < 1 ? 1 : scale;
    return 3LL * ScreenWidth * scale * ScreenHeight * scale < 2LL * w * h;
}

// A small desktop (a laptop at 1366x768) cannot show 1280x960: the picture is then
// shown at the largest whole magnification that fits, frame included, or, filling, as
// large as fits (by itself when whole pixels would leave over a third of the desktop).
static void FitWindowToDesktop(int wanted)
{
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    fittedFrame = top + left + bottom + right;
    int scale = FittingScale(wanted, usable, left + right, top + bottom);
    int w = ScreenWidth * scale, h = ScreenHeight * scale;
    const int roomW = usable.w - left - right, roomH = usable.h - top - bottom;
    const int mode = PictureModeChosen();
    // The window the game asks for is its room; only a desktop too small for it leaves
    // the choice to the rule of the third.
    if (mode == PictureFill || (mode == PictureAuto && scale < wanted && Filling(roomW, roomH))) {
        SDL_Rect fit = FourByThree(roomW, roomH);
        w = fit.w;
        h = fit.h;
    }
    int currentW = 0, currentH = 0;
    SDL_GetWindowSize(window, &currentW, &currentH);
    if (w == currentW && h == currentH && top + bottom + left + right == 0)
        return;
    SDL_SetWindowSize(window, w, h);
    // Centre the frame, not just the picture, so the title bar stays on the desktop.
    int x = usable.x + (usable.w - (w + left + right)) / 2 + left;
    int y = usable.y + (usable.h - (h + top + bottom)) / 2 + top;
    SDL_SetWindowPosition(window, x > usable.x + left ? x : usable.x + left, y > usable.y + top ? y : usable.y + top);
}

static void MeasureRefresh()
{
    SDL_DisplayMode mode;
    int hz = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        hz = mode.refresh_rate;
    if (hz < 20 || hz > 500)
        hz = 60;
    refreshNs = 1000000000LL / hz;
}

// Where the picture goes in an output of w by h pixels: the largest whole magnification
// that fits, centred; the rest stays black.
static SDL_Rect PictureArea(int w, int h)
{
    if (Filling(w, h))
        return FourByThree(w, h);
    int scale = w / ScreenWidth < h / ScreenHeight ? w / ScreenWidth : h / ScreenHeight;
    scale = scale < 1 ? 1 : scale;
    return {(w - ScreenWidth * scale) / 2, (h - ScreenHeight * scale) / 2, ScreenWidth * scale, ScreenHeight * scale};
}

// Each pixel of the picture becomes a square of scale by scale pixels of the surface.
static void MagnifyInto(SDL_Surface *surface, const uint32_t *pixels, const SDL_Rect &area)
{
    int scale = area.w / ScreenWidth;
    uint32_t opaque = surface->format->Amask;
    int pitch = surface->pitch / 4;
    uint32_t *origin = (uint32_t *)surface->pixels + (ptrdiff_t)area.y * pitch + area.x;
    for (int y = 0; y < ScreenHeight; y++) {
        uint32_t *row = origin + (ptrdiff_t)y * scale * pitch;
        const uint32_t *source = pixels + y * ScreenWidth;
        if (scale == 2) {
            for (int x = 0; x < ScreenWidth; x++)
                row[2 * x] = row[2 * x + 1] = source[x] | opaque;
        } else {
            for (int x = 0; x < ScreenWidth; x++)
                for (int k = 0; k < scale; k++)
                    row[x * scale + k] = source[x] | opaque;
        }
        for (int k = 1; k < scale; k++)
            memcpy(row + (ptrdiff_t)k * pitch, row, (size_t)area.w * 4);
    }
}

// One pixel of the output between two of the picture: the first, the second, and the
// share of the second out of 256.
struct Tap {
    int first, second, weight;
};
static std::vector<Tap> columnTaps, rowTaps;
static std::vector<uint32_t> scaledRows[2];  // picture rows scaled across, for the output rows
static int scaledRow[2] = {-1, -1};          // which picture row each holds
static std::vector<uint32_t> shownPicture;   // the picture the surface shows scaled now
static bool rowChanged[ScreenHeight];        // the picture's row differs from the one shown

// Where an output of out pixels takes each pixel from, when a line of in pixels is
// magnified by the whole number k and that is smoothed down to out: an output pixel whose
// two nearest magnified pixels come from one picture pixel is that pixel, and only one
// on the seam between two mixes them.
static void MakeTaps(std::vector<Tap> &taps, int out, int in, int k)
{
    const int big = in * k;
    taps.resize((size_t)out);
    for (int x = 0; x < out; x++) {
        double u = (x + 0.5) * big / out - 0.5;
        u = u < 0 ? 0 : u > big - 1 ? big - 1 : u;
        const int i = (int)u, j = i + 1 < big ? i + 1 : i;
        const int weight = (int)((u - i) * 256 + 0.5);
        taps[(size_t)x] = {i / k, j / k, i / k == j / k ? 0 : weight};
    }
}

// Without a branch: a weight of 0 gives a exactly, and the loops stay straight.
static inline uint32_t Mix(uint32_t a, uint32_t b, int w)
{
    const uint32_t rb = (((a & 0xFF00FF) * (uint32_t)(256 - w) + (b & 0xFF00FF) * (uint32_t)w) >> 8) & 0xFF00FF;
    const uint32_t g = (((a & 0xFF00) * (uint32_t)(256 - w) + (b & 0xFF00) * (uint32_t)w) >> 8) & 0xFF00;
    return rb | g;
}

static const uint32_t *ScaledRow(int slot, int row, const uint32_t *pixels)
{
    if (scaledRow[slot] != row) {
        scaledRow[slot] = row;
        const uint32_t *source = pixels + (ptrdiff_t)row * ScreenWidth;
        uint32_t *out = scaledRows[slot].data();
        for (size_t x = 0; x < columnTaps.size(); x++)
            out[x] = Mix(source[columnTaps[x].first], source[columnTaps[x].second], columnTaps[x].weight);
    }
    return scaledRows[slot].data();
}

// The picture into area as large as it fits: the look of magnifying it by the next whole
// number and smoothing that down, worked out straight from the picture; only the rows
// that changed since the surface last showed it are worked out again. fresh: the surface
// holds nothing of it.
static void ScaleSmoothlyInto(SDL_Surface *surface, const uint32_t *pixels, const SDL_Rect &area, bool fresh)
{
    const int k = area.w / ScreenWidth + 1;
    if ((int)columnTaps.size() != area.w || (int)rowTaps.size() != area.h) {
        MakeTaps(columnTaps, area.w, ScreenWidth, k);
        MakeTaps(rowTaps, area.h, ScreenHeight, k);
        for (auto &row : scaledRows)
            row.resize((size_t)area.w);
        fresh = true;
    }
    shownPicture.resize((size_t)ScreenWidth * ScreenHeight);
    for (int r = 0; r < ScreenHeight; r++) {
        const size_t at = (size_t)r * ScreenWidth;
        rowChanged[r] = fresh || memcmp(&shownPicture[at], pixels + at, ScreenWidth * sizeof(uint32_t)) != 0;
        if (rowChanged[r])
            memcpy(&shownPicture[at], pixels + at, ScreenWidth * sizeof(uint32_t));
    }
    scaledRow[0] = scaledRow[1] = -1;   // a new picture
    const uint32_t opaque = surface->format->Amask;
    const int pitch = surface->pitch / 4;
    for (int y = 0; y < area.h; y++) {
        const Tap &t = rowTaps[(size_t)y];
        if (!rowChanged[t.first] && (t.weight == 0 || !rowChanged[t.second]))
            continue;
        uint32_t *out = (uint32_t *)surface->pixels + (ptrdiff_t)(area.y + y) * pitch + area.x;
        // The slots hold rows in turn: row r in slot r % 2, so the two a seam needs never collide.
        const uint32_t *a = ScaledRow(t.first & 1, t.first, pixels);
        if (t.weight == 0) {
            for (int x = 0; x < area.w; x++)
                out[x] = a[x] | opaque;
        } else {
            const uint32_t *b = ScaledRow(t.second & 1, t.second, pixels);
            for (int x = 0; x < area.w; x++)
                out[x] = Mix(a[x], b[x], t.weight) | opaque;
        }
    }
}

// Puts the picture into the window's surface; UpdateWindowSurface then shows it.
static int FillSurface(const uint32_t *pixels)
{
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (!surface)
        return -1;
    SDL_Rect area = PictureArea(surface->w, surface->h);
    // A new surface (the window changed size) starts with undefined borders.
    const bool fresh = surface != filledSurface;
    if (fresh) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        filledSurface = surface;
    }
    const SDL_PixelFormat *f = surface->format;
    bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF &&
                  area.x >= 0 && area.y >= 0 && area.x + area.w <= surface->w && area.y + area.h <= surface->h;
    const bool whole = area.w % ScreenWidth == 0 && area.h == area.w / ScreenWidth * ScreenHeight;
    if (direct && !whole) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return -1;
        ScaleSmoothlyInto(surface, pixels, area, fresh);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    } else if (direct) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
            return -1;
        MagnifyInto(surface, pixels, area);
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
    } else {
        if (!frameSurface)
            frameSurface = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (!frameSurface)
            return -1;
        for (int y = 0; y < ScreenHeight; y++)
            memcpy((uint8_t *)frameSurface->pixels + y * frameSurface->pitch, pixels + y * ScreenWidth,
                   ScreenWidth * sizeof(uint32_t));
        SDL_BlitScaled(frameSurface, nullptr, surface, &area);
    }
    return 0;
}

static void ShowInSurface(const uint32_t *pixels)
{
    if (FillSurface(pixels) == 0)
        SDL_UpdateWindowSurface(window);
}

static void ShowWithRenderer(const uint32_t *pixels)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        SDL_GetWindowSize(window, &w, &h);
    SDL_Rect area = PictureArea(w, h);
    SDL_UpdateTexture(texture, nullptr, pixels, ScreenWidth * (int)sizeof(uint32_t));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (area.w % ScreenWidth == 0 && area.h == area.w / ScreenWidth * ScreenHeight) {
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        return;
    }
    // Magnified by the next whole number, sharp, into a picture of its own, then down to
    // the room smoothly; a renderer without such pictures scales smoothly at once.
    const int k = area.w / ScreenWidth + 1;
    int bigW = 0;
    if (bigTexture && (SDL_QueryTexture(bigTexture, nullptr, nullptr, &bigW, nullptr) != 0 || bigW != ScreenWidth * k)) {
        SDL_DestroyTexture(bigTexture);
        bigTexture = nullptr;
    }
    if (!bigTexture && SDL_RenderTargetSupported(renderer)) {
        bigTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, ScreenWidth * k,
                                       ScreenHeight * k);
        if (bigTexture)
            SDL_SetTextureScaleMode(bigTexture, SDL_ScaleModeLinear);
    }
    if (bigTexture && SDL_SetRenderTarget(renderer, bigTexture) == 0) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, bigTexture, nullptr, &area);
    } else {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
}

void ApplyPictureMode()
{
    filledSurface = nullptr;
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP))
        FitWindowToDesktop(askedScale);
}

// Sleeps to an absolute deadline on the monotonic clock, so an early or late wake never
// adds up from frame to frame; only the last few tens of microseconds are waited awake.
static void SleepUntil(long long deadline)
{
    long long wake = deadline - SpinNanoseconds;
    if (wake > NowNs()) {
        timespec ts{(time_t)(wake / 1000000000LL), (long)(wake % 1000000000LL)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
    while (NowNs() < deadline) {
    }
}

// Sleeps to the next refresh of our own reckoning. A present a little late (a busy
// machine) is followed by the next one on the old schedule, so the count of presents
// keeps to the clock; after a real stall (a slow load) it starts afresh rather than
// hurrying through a burst of frames.
static void WaitForDeadline()
{
    long long now = NowNs();
    if (nextDeadline == 0 || now > nextDeadline + LateRefreshesKept * refreshNs) {
        nextDeadline = now + refreshNs;
        return;
    }
    SleepUntil(nextDeadline);
    nextDeadline += refreshNs;
}

// Shows a picture, on time: after the last present's refresh when we pace ourselves,
// at the vertical blank otherwise.
static void ShowOnTime(const uint32_t *pixels)
{
    if (softwarePresent) {
        int filled = FillSurface(pixels);
        WaitForDeadline();
        if (filled == 0)
            SDL_UpdateWindowSurface(window);
    } else {
        ShowWithRenderer(pixels);
        if (pacing)
            WaitForDeadline();
        SDL_RenderPresent(renderer);
    }
    long long now = NowNs();
    if (!pacing) {
        quickPresents = now - lastPresent < refreshNs / 2 ? quickPresents + 1 : 0;
        if (quickPresents >= QuickPresentsToPace) {
            pacing = 1;
            nextDeadline = now + refreshNs;
        }
    }
    lastPresent = now;
}

// Some drivers grant a vsync renderer and then do not wait (a virtual display, some
// remote desktops). Without waiting, the frame-time measurement would read 0 and the
// game would race, so a few black frames at start-up show which kind we have.
static void ProbeVsync()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        pacing = 1;
        return;
    }
    // The first presents may return at once into free buffers; time the later ones.
    const int warmUp = 3, timed = 4;
    long long start = 0;
    for (int i = 0; i < warmUp + timed; i++) {
        if (i == warmUp)
            start = NowNs();
        ShowWithRenderer(ScreenPicture());
        SDL_RenderPresent(renderer);
    }
    pacing = (NowNs() - start) / timed < refreshNs / 2;
}

// 1: the renderer draws on the CPU after all (Mesa's llvmpipe or softpipe, SwiftShader).
static int SoftwareRasteriser()
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return 0;
    if (info.flags & SDL_RENDERER_SOFTWARE)
        return 1;
    if (strncmp(info.name, "opengl", 6) != 0)
        return 0;
    using GetString = const unsigned char *(*)(unsigned);
    GetString getString = (GetString)SDL_GL_GetProcAddress("glGetString");
    const char *name = getString ? (const char *)getString(0x1F01) : nullptr;   // GL_RENDERER
    if (!name)
        return 0;
    for (const char *soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer"})
        if (strstr(name, soft))
            return 1;
    return 0;
}

// 1: present through the window surface, 0: through a GPU renderer, -1: try the GPU and
// see what it turns out to be.
static int ChoosePresent()
{
    const char *forced = getenv("VORTANE_PRESENT");
    if (forced && strcmp(forced, "software") == 0)
        return 1;
    if (forced && strcmp(forced, "gpu") == 0)
        return 0;
    if (forced && strcmp(forced, "auto") == 0)
        return -1;
    // Without a graphics device node no GPU driver can load: only a software rasteriser
    // could, and loading one alone takes half a second.
    if (access("/dev/dri", F_OK) != 0 && access("/dev/nvidiactl", F_OK) != 0)
        return 1;
    return -1;
}

static int MakeRenderer(int choice)
{
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && choice < 0 && SoftwareRasteriser()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return -1;
    }
    if (!renderer && choice == 0)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                    ScreenHeight);
    if (!texture) {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        return -1;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return 0;
}

static void MarkClosed()
{
    if (closed)
        return;
    closed = 1;
    NoteWindowClosed(1);
    EndPause();
    // The window goes at once, even if a sequence still runs to its end behind it.
    if (window)
        SDL_HideWindow(window);
}

// Over the picture during play the pointer is in the way: it hides, and shows again
// for a moment whenever the mouse moves, and always in the pause menu.
static void ShowPointer(int shown)
{
    if (shown == !pointerHidden)
        return;
    pointerHidden = !shown;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

static void UpdatePointer()
{
    ShowPointer(!PlayOffered() || PausedByKey() || NowMilliseconds() - pointerMovedAt < PointerShownMs);
}

// The desktop frames the window only after it first shows: a window made as tall as the
// free area would then lose its bottom under the title bar, so it is fitted again, frame
// included, as soon as the frame is known or changes.
static void RefitToFrame()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (closed || !window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) ||
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        return;
    if (top + left + bottom + right != fittedFrame) {
        FitWindowToDesktop(askedScale);
        filledSurface = nullptr;
    }
}

static void HandleEvent(const SDL_Event &event)
{
    if (event.type == SDL_MOUSEMOTION) {
        pointerMovedAt = NowMilliseconds();
        ShowPointer(1);
    }
    if (event.type == SDL_QUIT) {
        MarkClosed();
    } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            MarkClosed();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focused = 1;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focused = 0;
        // Away from the window the game waits in its pause menu, and stays there when the
        // player comes back until he chooses to play on.
        if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
            !PausedByKey() && !closed)
            pendingControls |= ControlPause;
        RefitToFrame();
        redraw = 1;
    } else {
        pendingControls |= HandleInputEvent(event);
    }
}

static void PollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

static void ActOnControls()
{
    // While a recording is watched P is its own pause, with no menu.
    if (Watching())
        pendingControls &= ~(ControlPause | ControlHelp);
    if (pendingControls) {
        PressControls(pendingControls, NowMilliseconds());
        pendingControls = 0;
        redraw = 1;
    }
}

static int Inactive()
{
    if (closed || !window)
        return 0;
    Uint32 flags = SDL_GetWindowFlags(window);
    return !focused || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

// While the player pauses (P, pad button 4) or the window is minimised, hidden or behind
// another, the present or pump that noticed it does not return: the last picture stays
// on show dimmed under "PAUSED", the sounds wait, and the game goes on exactly where it
// stopped. Escape and pad button 10 end a pause, and the game then sees them as usual.
static void HoldWhilePaused()
{
    ActOnControls();
    if (closed || (!PausedByKey() && !Inactive()))
        return;
    PauseSoundDevice(1);
    ShowPointer(1);
    redraw = 1;
    while (!closed && (PausedByKey() || Inactive())) {
        int now = NowMilliseconds();
        if (redraw || BannerMillisecondsLeft(now) == 0) {
            redraw = 0;
            const uint32_t *picture = OutputPicture(PausedByKey() ? 1 : 2, now);
            if (softwarePresent) {
                ShowInSurface(picture);
            } else {
                ShowWithRenderer(picture);
                SDL_RenderPresent(renderer);
            }
        }
        int left = BannerMillisecondsLeft(now);
        SDL_Event event;
        if (left >= 0 ? SDL_WaitEventTimeout(&event, left + 1) : SDL_WaitEvent(&event)) {
            HandleEvent(event);
            PollEvents();
        }
        ActOnControls();
        if (PausedByKey()) {
            int button = 0;
            int key = TakePressedKey(&button);
            PauseMenuKeys(KeysNow(), key, button);
            // Taps count once here; the one that ended the pause is play's (Escape).
            if (PausedByKey())
                ForgetTaps(0);
            redraw = 1;
        }
    }
    // Keys tapped during the pause are not play; Escape that ended it is, however short.
    ForgetTaps(1);
    if (!closed)
        PauseSoundDevice(0);
    nextDeadline = 0;
    quickPresents = 0;
    lastPresent = NowNs();
}

// The game's frame ends here (a present or an idle frame): what it read goes to the
// recording, and the next read takes the keys afresh.
static void EndFrame()
{
    if (PlaybackActive()) {
        EndInputFrame();
        PlaybackFrame();   // a played-back frame is on no tape and in no recording
        if (Watching())
            WatchKeys(KeysNow());
        return;
    }
    RecordFrame(EndInputFrame());
}

// Started from a desktop menu, a second copy would otherwise end without a sign: a small
// window says why. It is shown by a child of its own, so this copy still ends at once with
// its status; the note closes when the player answers it, or by itself after a minute.
static void TellAlreadyRunning()
{
    const char *x = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(wayland && *wayland))
        return;
    fflush(nullptr);
    pid_t child = fork();
    if (child != 0)
        return;
    alarm(60);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Vortane is already running",
                             "Vortane is already running: its window is open on this desktop.", nullptr);
    _exit(0);
}

// 1: SDL could only run without showing anything (no desktop to show a window on).
static int NoDisplay()
{
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return 1;
    for (const char *hidden : {"offscreen", "dummy", "evdev"})
        if (strcmp(driver, hidden) == 0)
            return 1;
    if (strcmp(driver, "x11") == 0 || strcmp(driver, "wayland") == 0)
        return 0;
    // A console driver takes over the screen only when the player asked for it by name.
    const char *asked = getenv("SDL_VIDEODRIVER");
    return !(asked && strstr(asked, driver));
}

int StartPlatform()
{
    if (started)
        return 0;
    // First of all, before any window shows: a second copy must not flash one.
    if (TakeInstanceLock() != 0) {
        fprintf(stderr, "vortane: the game is already running\n");
        TellAlreadyRunning();
        return -1;
    }
    // The only copy may record, and only where nothing of the player's or the game's is.
    if (!recordPath.empty() && CheckRecordingPath(recordPath.c_str()) != 0) {
        ReleaseInstanceLock();
        std::exit(2);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, "Vortane");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window surface is ours to fill, not a texture of a renderer SDL makes behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || NoDisplay()) {
        // Never a game running where nobody can see it, holding the single-copy mark.
        fprintf(stderr, "vortane: no display\n");
        SDL_Quit();
        ReleaseInstanceLock();
        return -1;
    }
    // Without pads or sound the game is still playable: neither failure stops it.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    int scale = (int)std::lround(windowRate);
    scale = scale < 1 ? 1 : scale > MaxScale ? MaxScale : scale;
    askedScale = scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = FittingScale(scale, usable, 0, 0);
    window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_ALLOW_HIGHDPI);
    int choice = ChoosePresent();
    softwarePresent = choice == 1 || (window && MakeRenderer(choice) != 0);
    if (!window || (softwarePresent && !SDL_GetWindowSurface(window))) {
        fprintf(stderr, "vortane: no window: %s\n", SDL_GetError());
        ShutDownPlatform();
        return -1;
    }
    SetIcon();
    FitWindowToDesktop(askedScale);

    started = 1;
    closed = 0;
    focused = 1;
    NoteWindowClosed(0);
    SeedRandom();
    StartInput();
    StartControls();
    OpenSoundDevice();
    if (FullScreenChosen())
        SetFullScreen(1);
    MeasureRefresh();
    if (softwarePresent)
        pacing = 1;
    else
        ProbeVsync();
    nextDeadline = 0;
    quickPresents = 0;
    lastPresent = NowNs();
    if (!recordPath.empty() && StartRecording(recordPath.c_str(), runSeed, PadConnected()) != 0)
        fprintf(stderr, "vortane: cannot write the recording to %s\n", recordPath.c_str());
    ForgetTaps(0);
    PollEvents();
    return 0;
}

void ShutDownPlatform()
{
    // The frame the game ends in (Escape on the title) was read but never presented.
    if (Recording())
        RecordFrame(EndInputFrame());
    FinishRecording();
    if (started) {
        SaveSettings();
        CloseSoundDevice();
        StopInput();
    }
    if (frameSurface)
        SDL_FreeSurface(frameSurface);
    if (bigTexture)
        SDL_DestroyTexture(bigTexture);
    bigTexture = nullptr;
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    frameSurface = nullptr;
    filledSurface = nullptr;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (SDL_WasInit(0))
        SDL_Quit();
    started = 0;
    closed = 1;
    ReleaseInstanceLock();
}

[[noreturn]] void EndProgram(int status)
{
    ShutDownPlatform();
    std::exit(status);
}

void SetFullScreen(int on)
{
    if (!window)
        return;
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    filledSurface = nullptr;
    nextDeadline = 0;
}

int PumpMessages()
{
    if (PlaybackQuiet())
        return PlaybackOver() ? -1 : 0;
    if (!started || closed)
        return -1;
    PollEvents();
    HoldWhilePaused();
    return closed ? -1 : 0;
}

// A watched recording held still by the player: the picture stays on show with its marks
// until he plays on, asks for one frame (this one), ends it or closes the window.
static void HoldWhileWatchPaused()
{
    while (!closed && WatchPaused()) {
        const uint32_t *picture = OutputPicture(0, NowMilliseconds());
        if (softwarePresent) {
            ShowInSurface(picture);
        } else {
            ShowWithRenderer(picture);
            SDL_RenderPresent(renderer);
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) {
            HandleEvent(event);
            PollEvents();
        }
        ActOnControls();
        WatchKeys(KeysNow());
        if (WatchStepTaken())
            break;
    }
    nextDeadline = 0;
    lastPresent = NowNs();
}

void PresentFrame()
{
    EndFrame();
    if (PlaybackQuiet())
        return;
    // A closed window shows nothing and waits for nothing, so a sequence still
    // running behind it ends quickly.
    if (!started || closed)
        return;
    // Looked at every present, not only at the pump: a fade or a flip presents many
    // times between pumps, and a pause must begin within one frame.
    PollEvents();
    HoldWhilePaused();
    if (Watching()) {
        WatchKeys(KeysNow());
        HoldWhileWatchPaused();
        // Faster than one frame a refresh: the frames between are played, not shown.
        if (!WatchFrameShown())
            return;
    }
    if (closed)
        return;
    UpdatePointer();
    ShowOnTime(OutputPicture(0, NowMilliseconds()));
}

// The window keeps no picture of its own: the back buffer is never cleared by a
// present, so both kinds of present are the same here.
void PresentFrameKeepingPicture() { PresentFrame(); }

int IdleFrame()
{
    EndFrame();
    if (PlaybackQuiet())
        return PlaybackOver() ? -1 : 0;
    if (!started || closed)
        return -1;
    PollEvents();
    HoldWhilePaused();
    // One refresh after the last frame, shown or idle; after a stall, one from now.
    long long deadline = lastPresent + refreshNs;
    long long now = NowNs();
    if (deadline + refreshNs < now)
        deadline = now + refreshNs;
    SleepUntil(deadline);
    lastPresent = deadline;
    return PumpMessages();
}

void WaitMilliseconds(int ms)
{
    if (PlaybackQuiet())
        return;
    Uint64 end = SDL_GetTicks64() + (Uint64)(ms > 0 ? ms : 0);
    if (!started) {
        SDL_Delay((Uint32)(ms > 0 ? ms : 0));
        return;
    }
    SDL_Event event;
    while (!closed) {
        Uint64 now = SDL_GetTicks64();
        if (now >= end)
            break;
        if (SDL_WaitEventTimeout(&event, (int)(end - now)))
            HandleEvent(event);
    }
}
