// noalloc_test.cpp -- steady play allocates nothing: the global allocation functions of the test program count
#include "game/rungame.h"
#include "gamedata.h"
#include "platform/headless/headless.h"
#include "present/drawfixture.h"
#include "present/playfield.h"
#include "replay.h"
#include "rooms.h"
#include "world/stage.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the test program passes here; only those made while `counting` is
// set are counted.
static std::atomic<bool> counting{false};
static std::atomic<long> allocations{0};

static void *Allocate(std::size_t size, std::size_t align)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0)
        size = 1;
    if (align <= alignof(std::max_align_t))
        return std::malloc(size);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

static void *AllocateOrThrow(std::size_t size, std::size_t align)
{
    void *p = Allocate(size, align);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void *operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void *operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void *operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, (std::size_t)a); }
void *operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, (std::size_t)a); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size, 0); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size, 0); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The player walks to and fro on his floor with the meter refilling; below, behind a
// floor he cannot pass, walkers turn at the walls, a flyer crosses and a key lies: all in
// view, none able to reach him.
const std::string BusyRoom = StageFromRows("1 3", {
    "11111111111111111111",
    "10000000000000000001",
    "10000000000000000001",
    "10000000000000000001",
    "1000A000000000000001",
    "11111111111111111111",
    "1l000000000000000L01",
    "10000000000000000001",
    "1i00I000B00i000I0Z01",
    "11111111111111111111",
}).Text();   // the rows below are wall

class SteadyPlay : public drawtest::DrawingTest {};

TEST_F(SteadyPlay, ThousandFramesOfPlayAllocateNothing)
{
    const std::string replaced = UseGameData();
    const std::string folder = MakeStageFolder({{1, BusyRoom}});
    SetDataFolder(folder.c_str());
    LoadStartupAssets();
    frameSeconds = 0.016;
    stageNumber = 1;
    LoadStage(1, &objectTable[0].x, &objectTable[0].y);

    std::vector<ScriptStep> script = {{60, 0}};
    for (int i = 0; i < 6; i++) {
        script.push_back({100, HeldRight});
        script.push_back({100, HeldLeft});
    }
    script.push_back({1L << 40, 0});   // then nothing held, and the run never stops on its own
    SetHeadlessScript(script);
    ResetHeadless();

    // The first pictures make what is kept for reuse (the composed panel); then play.
    auto pass = [] {
        int step = 0;
        const int r = StepPlay(&step);
        if (r == PassDraw) {
            DrawGamePicture(step);
            PresentFrame();
        }
        return r;
    };
    for (int n = 0; n < 60; n++)
        pass();
    const double startX = objectTable[0].x;
    double furthest = startX;
    int passesDrawn = 0;
    // The counter itself sees what the game would do.
    allocations = 0;
    counting = true;
    delete new std::string(64, 'x');
    counting = false;
    ASSERT_GE(allocations.load(), 1) << "the replaced allocation functions count";

    allocations = 0;
    counting = true;
    for (int n = 0; n < 1000; n++) {
        passesDrawn += pass() == PassDraw;
        furthest = std::max(furthest, objectTable[0].x);
    }
    counting = false;

    EXPECT_EQ(allocations.load(), 0) << "allocations during 1000 frames of steady play";
    EXPECT_EQ(passesDrawn, 1000) << "every pass was one of play (no miss, no clear)";
    EXPECT_GT(furthest, startX + 4.0) << "the player walked";
    int liveEnemies = 0;
    for (int i = 1; i < objectCount; i++)
        liveEnemies += IsLive(objectTable[i]) && objectTable[i].kind >= KindWalker;
    EXPECT_EQ(liveEnemies, 6) << "the enemies were there all along";

    SetHeadlessScript({{1L << 40, 0}});
    ResetHeadless();
    SetDataFolder(replaced.c_str());
}

}  // namespace
