// settings_fuzz.cpp -- fuzz target: settings.txt as the game reads it at start-up and writes it back
//
// Whatever the file holds, every setting read is within the range a line may give, and a
// rewrite keeps what the game asked for: read again, the same values come back, and the
// file written is a short list of "name value" lines.
#include "fuzz.h"

#include "platform/files.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

static const char *const names[] = {"furthest", "volume", "muted", "fullscreen", "speed", "key_left"};

// Settings are read once per place: a look elsewhere makes the next use read afresh.
static void ReadAfresh(const std::string &emptySave, const std::string &save)
{
    SetSaveFilePath(emptySave.c_str());
    GetSetting("volume", 0);
    SetSaveFilePath(save.c_str());
}

FUZZ_TARGET
{
    static std::string save, emptySave;
    if (save.empty()) {
        save = FuzzFolder() + "/save.dat";
        emptySave = FuzzFolder() + "/none/save.dat";
    }
    WriteFuzzFile("settings.txt", data, size);
    ReadAfresh(emptySave, save);

    int values[sizeof names / sizeof *names];
    for (size_t i = 0; i < sizeof names / sizeof *names; i++) {
        values[i] = GetSetting(names[i], -12345678);
        if (values[i] != -12345678 && (values[i] < -1000000 || values[i] > 1000000))
            FuzzFinding("a setting came out beyond the range a line may give");
    }
    // A change makes the game write the file: everything asked for must survive it.
    SetSetting("volume", values[1] == 7 ? 8 : 7);
    values[1] = values[1] == 7 ? 8 : 7;
    SaveSettings();

    std::ifstream in(FuzzFolder() + "/settings.txt", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    for (char c : written)
        lines += c == '\n';
    if (lines > 256 + sizeof names / sizeof *names)
        FuzzFinding("the rewrite kept more unknown lines than allowed");
    if (!written.empty() && written.back() != '\n')
        FuzzFinding("the rewrite ended inside a line");

    ReadAfresh(emptySave, save);
    for (size_t i = 0; i < sizeof names / sizeof *names; i++)
        if (GetSetting(names[i], -12345678) != values[i])
            FuzzFinding("a setting the game asked for changed or went missing in the rewrite");
    return 0;
}
