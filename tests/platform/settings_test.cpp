// settings_test.cpp -- settings.txt: the game's own names found wherever they stand, junk dropped on rewrite, failed writes caught up
#include "replay.h"

#include "platform/files.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so CR bytes and line ends come back exactly as the game wrote them; a file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds lines whose names the settings code does not know, each with its index as value; for
// example, Junk(2) gives "unknown0 0\nunknown1 1\n".
std::string Junk(int lines)
{
    std::string text;
    for (int i = 0; i < lines; i++)
        text += "unknown" + std::to_string(i) + " " + std::to_string(i) + "\n";
    return text;
}

// Points the settings at a fresh folder holding settings.txt with this text; the path.
std::string UseSettings(const std::string &text)
{
    const std::string save = TempPath("save.dat");
    // settings.txt is placed in the folder of the save path, which is where the tests expect the
    // game to read and write it.
    const std::string settings = fs::path(save).parent_path() / "settings.txt";
    std::ofstream(settings, std::ios::binary) << text;
    // The file is written before the save path is set, so it is already in place when the settings
    // code looks in that folder.
    SetSaveFilePath(save.c_str());
    return settings;
}

// Counts '\n' only, so a file with CR-only line ends counts as zero lines; this works because the
// rewrite is expected to end every line with '\n'.
int CountLines(const std::string &text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

TEST(Settings, TheGamesNamesAreReadWhateverComesBeforeThem)
{
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"300 unknown lines first", Junk(300) + "furthest 12\nvolume 40\n"},
        {"a 100 KiB line of junk first", std::string(100 * 1024, 'x') + "\nfurthest 12\nvolume 40\n"},
        {"CR line ends", "muted 0\rfurthest 12\rvolume 40\r"},
        {"mixed line ends", "muted 0\r\nfurthest 12\rvolume 40\n"},
        {"a file over the size limit, names first", "furthest 12\nvolume 40\n" + std::string(300 * 1024, '#') + "\n"},
    };
    // Each case reads both names, changes one, saves, and then reads the rewrite back from
    // scratch.
    for (const Case &c : cases) {
        const std::string path = UseSettings(c.text);
        EXPECT_EQ(GetSetting("furthest", 1), 12) << c.what;
        EXPECT_EQ(GetSetting("volume", 100), 40) << c.what;
        SetSetting("volume", 50);
        SaveSettings();
        std::string written = ReadAll(path);
        // With position 0, rfind matches only at the very start, so this checks that both known
        // names lead the file in this order.
        EXPECT_EQ(written.rfind("furthest 12\nvolume 50\n", 0), 0u) << c.what << ": the game's own names come first";
        EXPECT_LE(CountLines(written), 256) << c.what << ": junk beyond the limit is dropped";
        // Read back as the next start would.
        UseSettings(written);
        EXPECT_EQ(GetSetting("furthest", 1), 12) << c.what << ": kept by the rewrite";
        EXPECT_EQ(GetSetting("volume", 100), 50) << c.what;
    }
    // Sets the path back to nullptr, undoing the path UseSettings set.
    SetSaveFilePath(nullptr);
}

TEST(Settings, UnknownNamesAreKeptUpToTheLimitInTheirOrder)
{
    const std::string path = UseSettings(Junk(10) + "volume 40\n");
    SetSetting("volume", 30);
    SaveSettings();
    // Ten unknown lines are well under the limit, so all of them follow the known name in their
    // old order, and the old volume line is replaced, not kept.
    EXPECT_EQ(ReadAll(path), "volume 30\n" + Junk(10)) << "a few unknown lines survive the rewrite";
    SetSaveFilePath(nullptr);
}

TEST(Settings, AFailedWriteIsCaughtUpByTheNextOne)
{
    const std::string path = UseSettings("volume 40\n");
    {
        // The variable is set only around this one save and cleared before the next one.
        setenv("VORTANE_TEST_WRITE_FAILURE", "full", 1);
        SetSetting("volume", 20);
        SaveSettings();
        unsetenv("VORTANE_TEST_WRITE_FAILURE");
    }
    EXPECT_EQ(ReadAll(path), "volume 40\n") << "the failed write left the file whole";
    // No SetSetting comes between the saves, so the value from the failed save must still be
    // pending here.
    SaveSettings();
    EXPECT_EQ(ReadAll(path), "volume 20\n") << "the next save writes what was lost";
    SetSaveFilePath(nullptr);
}

}  // namespace
