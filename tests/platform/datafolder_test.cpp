// datafolder_test.cpp -- where the game finds its data and keeps the save, in process: the source folder's case and a runner's
#include "platform/files.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Puts the data folder and the save back as the other tests expect them.
struct KeepFolders {
    // The data folder at construction, put back by the destructor so each later test starts from
    // the folder it expects.
    std::string folder = DataFolder();
    char cwd[4096] = "";
    KeepFolders()
    {
        // If getcwd fails, cwd is left empty, and the destructor then skips going back to a
        // working directory.
        if (!getcwd(cwd, sizeof cwd))
            cwd[0] = 0;
    }
    // Undoes the test's changes: it returns to the saved working directory, then resets the save
    // file path, then sets the data folder again.
    ~KeepFolders()
    {
        if (cwd[0] && chdir(cwd) != 0)
            ADD_FAILURE() << "cannot go back to " << cwd;
        SetSaveFilePath(nullptr);
        SetDataFolder(folder.c_str());
    }
};

}  // namespace

TEST(DataFolder, FromTheSourceFolderItIsDataThereWithTheSaveBesideIt)
{
    KeepFolders keep;
    // FindDataFolder is given no folder here, and the test expects it to settle on data/ under
    // this working directory. The comparison uses the canonical path, so the folder found is
    // expected to be absolute.
    ASSERT_EQ(chdir(VORTANE_SOURCE_DIR), 0);
    char looked[512] = "";
    ASSERT_EQ(FindDataFolder(nullptr, looked, sizeof looked), 0) << looked;
    std::string data = std::filesystem::canonical(VORTANE_SOURCE_DIR "/data").string();
    EXPECT_EQ(std::string(DataFolder()), data);
    EXPECT_EQ(std::string(SaveFolderPath()), data) << "a folder the player may write into keeps the save, as always";
    EXPECT_EQ(std::string(SaveFilePath()), data + "/save.dat");
}

TEST(DataFolder, AFolderWithoutTheGameIsRefusedByNameAndChangesNothing)
{
    KeepFolders keep;
    SetDataFolder(VORTANE_SOURCE_DIR "/data");
    char looked[512] = "";
    // The refusal must return -1, and the message in looked must name both the folder tried and
    // the file it searched for, while the data folder stays as set above.
    EXPECT_EQ(FindDataFolder(VORTANE_SOURCE_DIR "/docs", looked, sizeof looked), -1);
    EXPECT_NE(std::string(looked).find(VORTANE_SOURCE_DIR "/docs"), std::string::npos) << looked;
    EXPECT_NE(std::string(looked).find("stage01.dat"), std::string::npos) << "it says what it looked for: " << looked;
    EXPECT_EQ(std::string(DataFolder()), VORTANE_SOURCE_DIR "/data");
    // A cut message is still a message.
    char tiny[8];
    // An 8-byte buffer holds 7 characters and the terminator, so a size of 7 shows the message was
    // cut to fit rather than left out.
    EXPECT_EQ(FindDataFolder("/nonexistent/folder", tiny, sizeof tiny), -1);
    EXPECT_EQ(std::string(tiny).size(), 7u);
}

TEST(DataFolder, ARunnersSaveFileNamesTheSaveFolder)
{
    KeepFolders keep;
    SetDataFolder("/somewhere/data");
    EXPECT_EQ(std::string(SaveFolderPath()), "/somewhere/data");
    // Once a save file is set, the save folder is its path up to the last slash; a bare file name
    // with no slash gives ".".
    SetSaveFilePath("/tmp/run-7/save.dat");
    EXPECT_EQ(std::string(SaveFolderPath()), "/tmp/run-7") << "what lives beside the save follows it";
    EXPECT_EQ(std::string(SaveFilePath()), "/tmp/run-7/save.dat");
    SetSaveFilePath("save.dat");
    EXPECT_EQ(std::string(SaveFolderPath()), ".");
}

TEST(DataFolder, TheSaveFolderIsMadeOnceAsked)
{
    KeepFolders keep;
    char folderTemplate[] = "/tmp/vortane-savefolder-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string base = folderTemplate;
    // The records folder does not exist yet, so the first call has to create it; a second call on
    // the existing folder must also return 0.
    SetSaveFilePath((base + "/records/save.dat").c_str());
    EXPECT_EQ(MakeSaveFolder(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(base + "/records"));
    EXPECT_EQ(MakeSaveFolder(), 0) << "a folder already there is fine";
    // A file where the folder should be cannot hold a save.
    std::filesystem::remove(base + "/records");
    // A plain file at the folder's path makes MakeSaveFolder return -1.
    FILE *blocker = fopen((base + "/records").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    fclose(blocker);
    EXPECT_EQ(MakeSaveFolder(), -1);
    std::filesystem::remove_all(base);
}
