// window.cpp -- the game's window: start-up, showing the picture in step with the display, events, clock and chance
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

static std::string windowTitle = "Vortane";
static double windowRate = 2.0;
static int iconResource;

static SDL_Window *window;
static SDL_Renderer *renderer;
static SDL_Texture *texture;
static int started;
static int closed;                       // the user closed the window: sticky until shut-down
static int focused = 1;                  // assumed until the desktop says otherwise
static int instanceLock = -1;            // the bound socket that marks this copy as running

static Uint64 refreshTicks;              // one display refresh, in performance-counter ticks
static int pacing;                       // 1: presents do not wait for the blank, so we wait
static Uint64 lastPresent;
static Uint64 nextDeadline;              // 0: none yet, the next present goes at once
static int quickPresents;

static uint64_t randomState;

void SetWindowTitle(const char *title)
{
    windowTitle = title ? title : "";
    if (window)
        SDL_SetWindowTitle(window, windowTitle.c_str());
}

void SetWindowScale(double rate) { windowRate = rate; }
void SetWindowIcon(int resourceId) { iconResource = resourceId; }
// The window is never full screen and the platform writes no log, whatever is asked.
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

static uint64_t SplitMix(uint64_t &x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static void SeedRandom()
{
    uint64_t seed = SDL_GetPerformanceCounter() ^ ((uint64_t)time(nullptr) << 20);
    randomState = SplitMix(seed);
    if (randomState == 0)
        randomState = 1;                 // xorshift never leaves 0
}

// xorshift64*: small, fast and plenty for enemies' whims.
static uint32_t NextRandom()
{
    if (randomState == 0)
        SeedRandom();
    randomState ^= randomState >> 12;
    randomState ^= randomState << 25;
    randomState ^= randomState >> 27;
    return (uint32_t)((randomState * 0x2545F4914F6CDD1Dull) >> 32);
}

int RandomUpTo(int n)
{
    if (n <= 0)
        return 0;
    uint64_t range = (uint64_t)n + 1;
    // Draws above the last whole multiple of range are thrown back, so every value
    // from 0 to n is equally likely.
    uint64_t usable = ((uint64_t)1 << 32) / range * range;
    uint64_t draw;
    do
        draw = NextRandom();
    while (draw >= usable);
    return (int)(draw % range);
}

int NowMilliseconds() { return (int)(SDL_GetTicks64() & 0x7FFFFFFF); }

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

// A small desktop (a laptop at 1366x768) cannot show 1280x960: the picture is then
// shown at the largest whole magnification that fits, frame included.
static void FitWindowToDesktop(int wanted)
{
    SDL_Rect usable;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int scale = FittingScale(wanted, usable, left + right, top + bottom);
    int w = ScreenWidth * scale, h = ScreenHeight * scale;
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

static Uint64 Counter() { return SDL_GetPerformanceCounter(); }

static void MeasureRefresh()
{
    SDL_DisplayMode mode;
    int hz = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        hz = mode.refresh_rate;
    if (hz < 20 || hz > 500)
        hz = 60;
    refreshTicks = SDL_GetPerformanceFrequency() / (Uint64)hz;
}

static void ShowPicture()
{
    SDL_UpdateTexture(texture, nullptr, ScreenPixels(), ScreenWidth * (int)sizeof(uint32_t));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

static void SleepUntil(Uint64 deadline)
{
    Uint64 frequency = SDL_GetPerformanceFrequency();
    for (Uint64 now = Counter(); now < deadline; now = Counter()) {
        Uint64 ms = (deadline - now) * 1000 / frequency;
        // The last millisecond is waited in short naps: a long sleep can overshoot it.
        SDL_Delay(ms > 1 ? (Uint32)(ms - 1) : 0);
    }
}

// Sleeps to the next refresh of our own reckoning. After a stall (a pause, a slow
// load) it starts afresh rather than hurrying to catch up.
static void WaitForDeadline()
{
    Uint64 now = Counter();
    if (nextDeadline == 0 || now > nextDeadline + refreshTicks) {
        nextDeadline = now + refreshTicks;
        return;
    }
    SleepUntil(nextDeadline);
    nextDeadline += refreshTicks;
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
    Uint64 start = 0;
    for (int i = 0; i < warmUp + timed; i++) {
        if (i == warmUp)
            start = Counter();
        ShowPicture();
        SDL_RenderPresent(renderer);
    }
    pacing = (Counter() - start) / timed < refreshTicks / 2;
}

static void MarkClosed()
{
    if (closed)
        return;
    closed = 1;
    // The window goes at once, even if a sequence still runs to its end behind it.
    if (window)
        SDL_HideWindow(window);
}

static void HandleEvent(const SDL_Event &event)
{
    if (event.type == SDL_QUIT) {
        MarkClosed();
    } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            MarkClosed();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focused = 1;
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focused = 0;
    } else {
        HandleInputEvent(event);
    }
}

static int Inactive()
{
    if (closed || !window)
        return 0;
    Uint32 flags = SDL_GetWindowFlags(window);
    return !focused || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

// While the window is minimised, hidden or behind another, the game stands still: no
// frames, the sounds paused. Motion is per frame, so it goes on where it stopped.
static void WaitWhileInactive()
{
    if (!Inactive())
        return;
    PauseSoundDevice(1);
    SDL_Event event;
    while (Inactive() && SDL_WaitEvent(&event))
        HandleEvent(event);
    if (!closed)
        PauseSoundDevice(0);
    nextDeadline = 0;
    quickPresents = 0;
    lastPresent = Counter();
}

static void HandlePendingEvents()
{
    ForgetTaps();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

int StartPlatform()
{
    if (started)
        return 0;
    // First of all, before any window shows: a second copy must not flash one.
    if (TakeInstanceLock() != 0) {
        fprintf(stderr, "vortane: the game is already running\n");
        return -1;
    }
    SDL_SetHint(SDL_HINT_APP_NAME, "Vortane");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "vortane: no window: %s\n", SDL_GetError());
        ReleaseInstanceLock();
        return -1;
    }
    // Without pads or sound the game is still playable: neither failure stops it.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    int scale = (int)std::lround(windowRate);
    scale = scale < 1 ? 1 : scale > MaxScale ? MaxScale : scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = FittingScale(scale, usable, 0, 0);
    window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_ALLOW_HIGHDPI);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window && !renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                    ScreenHeight);
    if (!texture) {
        fprintf(stderr, "vortane: no window: %s\n", SDL_GetError());
        ShutDownPlatform();
        return -1;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SetIcon();
    FitWindowToDesktop(scale);

    started = 1;
    closed = 0;
    focused = 1;
    SeedRandom();
    StartInput();
    OpenSoundDevice();
    MeasureRefresh();
    ProbeVsync();
    nextDeadline = 0;
    quickPresents = 0;
    lastPresent = Counter();
    HandlePendingEvents();
    return 0;
}

void ShutDownPlatform()
{
    if (started) {
        CloseSoundDevice();
        StopInput();
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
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

int PumpMessages()
{
    if (!started || closed)
        return -1;
    HandlePendingEvents();
    WaitWhileInactive();
    return closed ? -1 : 0;
}

void PresentFrame()
{
    // A closed window shows nothing and waits for nothing, so a sequence still
    // running behind it ends quickly.
    if (!started || closed)
        return;
    WaitWhileInactive();
    if (closed)
        return;
    ShowPicture();
    if (pacing)
        WaitForDeadline();
    SDL_RenderPresent(renderer);
    Uint64 now = Counter();
    if (!pacing) {
        quickPresents = now - lastPresent < refreshTicks / 2 ? quickPresents + 1 : 0;
        if (quickPresents >= QuickPresentsToPace) {
            pacing = 1;
            nextDeadline = now + refreshTicks;
        }
    }
    lastPresent = now;
}

// The window keeps no picture of its own: the back buffer is never cleared by a
// present, so both kinds of present are the same here.
void PresentFrameKeepingPicture() { PresentFrame(); }

int IdleFrame()
{
    if (!started || closed)
        return -1;
    WaitWhileInactive();
    // One refresh after the last frame, shown or idle; after a stall, one from now.
    Uint64 deadline = lastPresent + refreshTicks;
    Uint64 now = Counter();
    if (deadline + refreshTicks < now)
        deadline = now + refreshTicks;
    SleepUntil(deadline);
    lastPresent = deadline;
    return PumpMessages();
}

void WaitMilliseconds(int ms)
{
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

void RecordEvent(const char *, int) {}
int TakeStartStage() { return 0; }
