// main.cpp -- the program's entry: the command line, the data folder, then everything happens in RunGame
#include "game/options.h"
#include "game/records.h"
#include "game/rungame.h"
#include "game/titlemenu.h"
#include "platform/entry.h"
#include "platform/platform.h"
#include "world/world.h"

#include <cstdio>

#ifndef VORTANE_VERSION
#define VORTANE_VERSION "unknown"
#endif

static void PrintHelp(int dataFound, const char *looked)
{
    printf("Vortane %s -- a gravity-flipping tile puzzle game\n", VORTANE_VERSION);
    PrintOptions(stdout);
    if (dataFound) {
        printf("\nData: %s\n", DataFolder());
        printf("Save: %s (settings.txt beside it)\n", SaveFilePath());
    } else {
        printf("\nData: none found (%s)\n", looked);
        printf("Save: beside the data when it can be written there, else in $XDG_DATA_HOME/vortane (~/.local/share/vortane)\n");
    }
}

int main(int argc, char **argv)
{
    char error[512];
    if (ReadCommandLine(argc, argv, error, sizeof error) != 0) {
        fprintf(stderr, "vortane: %s\n", error);
        PrintOptions(stderr);
        return 2;
    }
    if (optionValues[OptionVersion]) {
        printf("vortane %s\n", VORTANE_VERSION);
        return 0;
    }
    char looked[1024];
    int dataFound = FindDataFolder(optionValues[OptionData], looked, sizeof looked) == 0;
    if (optionValues[OptionHelp]) {
        PrintHelp(dataFound, looked);
        return 0;
    }
    if (!dataFound) {
        fprintf(stderr, "vortane: no game data found: %s; name the folder with --data DIR\n", looked);
        return 1;
    }
    if (optionValues[OptionRecord] && RecordRunTo(optionValues[OptionRecord], &measuredFrameSeconds) != 0) {
        fprintf(stderr, "vortane: cannot write the recording to %s\n", optionValues[OptionRecord]);
        return 2;
    }
    // A file named on the command line that cannot be watched ends the program before the
    // window opens, as a wrong option does: the player sees why where he typed it.
    if (optionValues[OptionWatch] && CheckRecordingFile(optionValues[OptionWatch], error, sizeof error) != 0) {
        fprintf(stderr, "vortane: %s\n", error);
        return 2;
    }
    return RunGame();
}
