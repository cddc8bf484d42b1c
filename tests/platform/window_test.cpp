// window_test.cpp -- the real game's window back end, run as a program: only one copy at a time
//
// The test program itself links the headless back end, so these start the built game
// with SDL's offscreen video driver, which needs no display. The copies started here take
// a single-copy lock of their own name, so a game the user is playing changes nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string GamePath = std::string(VORTANE_BINARY_DIR) + "/vortane";

const std::string LockName = "vortane-test-" + std::to_string(getpid());

// The running copy's mark: its abstract socket, listed by the kernel with a leading '@'.
bool InstanceMarkHeld()
{
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::string mark = "@" + LockName;
    while (std::getline(table, line))
        if (line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
            return true;
    return false;
}

// Starts the game in folder (empty: no data, no save file) with its output dropped.
pid_t StartGame(const std::string &folder)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VORTANE_LOCK_NAME", LockName.c_str(), 1);
        // SDL, fontconfig and the GL drivers keep caches for the whole process; they
        // are not what these tests look at.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(GamePath.c_str(), GamePath.c_str(), (char *)nullptr);
        _exit(121);
    }
    return pid;
}

// Waits up to limitMs for the child to end: its exit status, or -1 while it still runs.
int WaitForExit(pid_t pid, int limitMs)
{
    for (int waited = 0;; waited += 20) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (waited >= limitMs)
            return -1;
        usleep(20 * 1000);
    }
}

}  // namespace

TEST(GameWindow, ASecondCopyRefusesToStartWhileTheFirstRuns)
{
    struct stat info;
    ASSERT_EQ(stat(GamePath.c_str(), &info), 0) << "build the vortane program first: " << GamePath;
    ASSERT_FALSE(InstanceMarkHeld()) << "the lock name is this test's own";

    char folderTemplate[] = "/tmp/vortane-window-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;

    pid_t first = StartGame(folder);
    ASSERT_GT(first, 0);
    int firstEnded = -1;
    for (int waited = 0; waited < 30000 && !InstanceMarkHeld() && firstEnded < 0; waited += 50) {
        usleep(50 * 1000);
        firstEnded = WaitForExit(first, 0);
    }
    ASSERT_EQ(firstEnded, -1) << "the first copy ended before it showed its window";
    ASSERT_TRUE(InstanceMarkHeld()) << "the first copy never marked itself as running";

    pid_t second = StartGame(folder);
    ASSERT_GT(second, 0);
    int secondStatus = WaitForExit(second, 20000);
    if (secondStatus < 0) {
        kill(second, SIGKILL);
        WaitForExit(second, 5000);
    }
    EXPECT_EQ(secondStatus, 255) << "a second copy must fail to start, returning -1";
    EXPECT_EQ(WaitForExit(first, 0), -1) << "the first copy must go on untouched";

    // SDL turns SIGTERM into the window being closed: the title menu's exit path.
    kill(first, SIGTERM);
    int firstStatus = WaitForExit(first, 20000);
    if (firstStatus < 0) {
        kill(first, SIGKILL);
        WaitForExit(first, 5000);
    }
    EXPECT_EQ(firstStatus, 0) << "closing the window ends the game with status 0";
    EXPECT_FALSE(InstanceMarkHeld()) << "the mark goes with the copy that held it";

    std::remove((folder + "/data/save.dat").c_str());
    rmdir((folder + "/data").c_str());
    rmdir(folder.c_str());
}
