// save_fuzz.cpp -- fuzz target: the save file as the title menu reads it
//
// Whatever the file holds, the menu must come away with a stage of 1..50 and a frame time
// it can play with (1 ms up to MaxFrameSeconds); a file it accepts is written back by a
// stage clear byte for byte, but for a frame time beyond MaxFrameSeconds, which play (and
// so the next save) holds to MaxFrameSeconds.
#include "fuzz.h"

#include "game/titlemenu.h"
#include "platform/files.h"
#include "world/world.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

FUZZ_TARGET
{
    static std::string savePath;
    if (savePath.empty()) {
        savePath = FuzzFolder() + "/save.dat";
        SetSaveFilePath(savePath.c_str());
    }
    WriteFuzzFile("save.dat", data, size);

    const double measured = 0.0123;
    frameSeconds = measured;
    stageNumber = -7;
    ReadSaveFile(0);
    if (stageNumber < 1 || stageNumber > 50)
        FuzzFinding("a stage outside 1..50 came out of the save file");
    if (!(frameSeconds >= 0.001 && frameSeconds <= MaxFrameSeconds))
        FuzzFinding("an unplayable frame time came out of the save file");
    bool accepted = frameSeconds != measured || stageNumber != 1;

    double kept = frameSeconds;
    frameSeconds = measured;
    ReadSaveFile(2);
    if (frameSeconds != measured)
        FuzzFinding("a menu after a re-calibration took the frame time from the file");
    frameSeconds = kept;

    // What was accepted goes back into the file unchanged at the next stage clear.
    if (accepted && size == 12) {
        WriteSaveFile();
        std::ifstream in(savePath, std::ios::binary);
        std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint8_t expected[12];
        memcpy(expected, data, 12);
        double saved;
        memcpy(&saved, data + 4, sizeof saved);
        if (saved > MaxFrameSeconds)
            memcpy(expected + 4, &MaxFrameSeconds, sizeof MaxFrameSeconds);
        if (written.size() != 12 || memcmp(written.data(), expected, 12) != 0)
            FuzzFinding("an accepted save was written back differently");
    }
    return 0;
}
