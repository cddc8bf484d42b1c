// files_test.cpp -- reading only regular files of bounded size, writing through links, and writes that fail
#include "replay.h"

#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored, and a file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes writes fail as asked for as long as it lives.
struct FailingWrites {
    // The third argument of setenv replaces any value already set; the destructor removes the
    // variable, so the failure stops when the object goes out of scope.
    explicit FailingWrites(const char *how) { setenv("VORTANE_TEST_WRITE_FAILURE", how, 1); }
    ~FailingWrites() { unsetenv("VORTANE_TEST_WRITE_FAILURE"); }
};

TEST(Files, OnlyRegularFilesWithinTheirLimitAreRead)
{
    // Every file of the test sits in the folder that TempPath uses.
    const std::string folder = fs::path(TempPath("x")).parent_path().string();
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string big = folder + "/big";
    std::ofstream(big) << std::string(5000, 'a');
    const std::string small = folder + "/small";
    std::ofstream(small) << "12 bytes ok\n";
    const std::string linkToZero = folder + "/zero";
    // /dev/zero is reached through the link, so the check must look at what the link points to and
    // not only at the link itself.
    fs::create_symlink("/dev/zero", linkToZero);

    struct Case {
        const char *what;
        std::string path;
        bool read;
    } cases[] = {
        {"a FIFO nobody writes to (would block an open without O_NONBLOCK)", fifo, false},
        {"a link to /dev/zero (would read for ever)", linkToZero, false},
        {"a folder", folder, false},
        {"a file over the limit", big, false},
        {"a missing file", folder + "/none", false},
        {"a small regular file", small, true},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes;
        // The limit of 4096 refuses the 5000-byte file and lets the 12-byte one through; both
        // readers must refuse the same cases.
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), bytes, 4096) == 0, c.read) << c.what;
        FILE *f = OpenFileToRead(c.path.c_str(), 4096);
        EXPECT_EQ(f != nullptr, c.read) << c.what;
        if (f)
            fclose(f);
    }
    std::vector<uint8_t> start;
    // ReadFileStart accepts a file that is too large: it keeps the first 4096 of its 5000 bytes
    // and returns 1 instead of 0.
    EXPECT_EQ(ReadFileStart(big.c_str(), start, 4096), 1) << "the start of a large file, and word that there is more";
    EXPECT_EQ(start.size(), 4096u);
    EXPECT_EQ(ReadFileStart(fifo.c_str(), start, 4096), -1) << "a FIFO is refused there too";
}

TEST(Files, ASaveThatIsALinkIsWrittenThroughToItsTarget)
{
    const std::string target = TempPath("kept/save.dat");
    fs::create_directories(fs::path(target).parent_path());
    std::ofstream(target) << "old";
    const std::string link = TempPath("save.dat");
    fs::create_symlink(target, link);

    // 9 is the length of "new bytes".
    ASSERT_EQ(WriteFileWhole(link.c_str(), "new bytes", 9), 0);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(ReadAll(target), "new bytes") << "the target holds what was written";
    // A ".tmp" file beside the target would mean the write went through a temporary file that was
    // never removed.
    EXPECT_FALSE(fs::exists(target + ".tmp")) << "nothing left beside the target";
}

TEST(Files, AFailedWriteLeavesTheOldFileAndIsCountedOncePerStreak)
{
    const std::string path = TempPath("save.dat");
    std::ofstream(path) << "old";
    // The test reads the counter first and compares against it, because other tests may already
    // have raised it.
    int streaks = WriteFailureStreaks();
    // Both kinds of failure run in turn with no successful write between them, so all four
    // failures belong to one streak.
    for (const char *how : {"full", "readonly"}) {
        FailingWrites failing(how);
        EXPECT_EQ(WriteFileWhole(path.c_str(), "new", 3), -1) << how;
        EXPECT_EQ(WriteFileWhole(path.c_str(), "new", 3), -1) << how;
        EXPECT_EQ(ReadAll(path), "old") << how << ": the old file is whole";
        EXPECT_FALSE(fs::exists(path + ".tmp")) << how;
    }
    // There were four failed writes in two modes, yet the count rises by one.
    EXPECT_EQ(WriteFailureStreaks(), streaks + 1) << "failures in a row are one streak, told once";
    ASSERT_EQ(WriteFileWhole(path.c_str(), "new", 3), 0);
    EXPECT_EQ(ReadAll(path), "new");
    // This failure lasts to the end of the test, where the destructor clears it.
    FailingWrites failing("full");
    EXPECT_EQ(WriteFileWhole(path.c_str(), "newer", 5), -1);
    EXPECT_EQ(WriteFailureStreaks(), streaks + 2) << "a failure after a success starts a new streak";
}

}  // namespace
