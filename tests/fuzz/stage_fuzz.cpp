// stage_fuzz.cpp -- fuzz target: a stage file, loaded the way the game loads a stage and then played
//
// The input is stage01.dat of a data folder holding nothing else (every picture and sound
// fails to load, which the game survives). The game starts as usual with the title choosing
// stage 1, shows the intro and is played for 300 frames with random held keys seeded from
// the input, checking the world after every frame. One input in four is drawn as well; the
// others run the game's logic only, which is many times faster.
#include "fuzz.h"

#include "tools/lib/inprocess.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

static void CheckWorld(long)
{
    // Any file may lack a closed border, so objects may leave the stage area here.
    if (const char *broken = BrokenInvariant(false))
        FuzzFinding(broken);
}

FUZZ_TARGET
{
    static bool ready = false;
    if (!ready) {
        SetDataFolder(FuzzFolder().c_str());
        SetSaveFilePath((FuzzFolder() + "/save.dat").c_str());
        ready = true;
    }
    WriteFuzzFile("stage01.dat", data, size);
    uint64_t seed = 14695981039346656037ull;   // FNV-1a of the input
    for (size_t i = 0; i < size; i++)
        seed = (seed ^ data[i]) * 1099511628211ull;
    SetHeadlessDrawing(seed % 4 == 0);
    // The calibration and the intro take about 110 frames before play reads the keys.
    PlayInProcess(RandomKeys(seed, 410, true), 1, (unsigned long)(seed >> 33), CheckWorld, nullptr);
    return 0;
}
