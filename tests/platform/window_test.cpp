// window_test.cpp -- the real game's window back end, run as a program: no display, only one copy at a time
//
// The test program itself links the headless back end, so these start the built game.
// Without a display it must refuse to start; the copy that runs needs a real display
// (DISPLAY, e.g. a virtual one) and is skipped without one. The copies started here take a single-copy lock of
// their own name, so a game the user is playing changes nothing.
#include "shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A data folder of the game's own in folder, its files linked to the source's data: what
// the game writes beside it (save, settings) stays in folder.
void LinkGameData(const std::string &folder)
{
    std::filesystem::create_directory(folder + "/data");
    for (const auto &entry : std::filesystem::directory_iterator(std::string(VORTANE_SOURCE_DIR) + "/data"))
        std::filesystem::create_symlink(entry.path(), folder + "/data/" + entry.path().filename().string());
}

// Starts the game in folder (with LinkGameData: the game's data, no save file), standard error to errors
// (or dropped); videoDriver "" leaves the display as the test program has it, and
// "none" takes every display away.
pid_t StartGame(const std::string &folder, const std::string &videoDriver = "", const std::string &errors = "",
                const char *option = nullptr, const char *value = nullptr)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        int errorFile = errors.empty() ? devNull : open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errorFile, 2);
        if (videoDriver == "none") {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
        } else if (!videoDriver.empty()) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VORTANE_LOCK_NAME", LockName.c_str(), 1);
        // SDL, fontconfig and the GL drivers keep caches for the whole process; they
        // are not what these tests look at.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(GamePath.c_str(), GamePath.c_str(), option, value, (char *)nullptr);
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

std::string ReadText(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds the running copy's mark as a running game would: a socket bound to its name.
int HoldInstanceMark()
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path + 1, LockName.data(), LockName.size());
    socklen_t size = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + LockName.size());
    if (fd >= 0 && bind(fd, (const sockaddr *)&address, size) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The pointer as the display shows it now, read with the XFixes extension through the
// system's own X libraries (looked up at run time, so the test needs no X headers).
class DisplayPointer {
public:
    DisplayPointer()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        fixes = dlopen("libXfixes.so.3", RTLD_NOW);
        if (!x11 || !fixes)
            return;
        open = (void *(*)(const char *))dlsym(x11, "XOpenDisplay");
        close = (int (*)(void *))dlsym(x11, "XCloseDisplay");
        release = (int (*)(void *))dlsym(x11, "XFree");
        image = (Image * (*)(void *)) dlsym(fixes, "XFixesGetCursorImage");
        if (open && close && release && image)
            display = open(nullptr);
    }
    ~DisplayPointer()
    {
        if (display)
            close(display);
        if (fixes)
            dlclose(fixes);
        if (x11)
            dlclose(x11);
    }
    bool Usable() const { return display != nullptr; }
    // 1: some pixel of the pointer can be seen, 0: it is wholly transparent, -1: unknown.
    int Shown()
    {
        Image *cursor = image(display);
        if (!cursor)
            return -1;
        int seen = 0;
        for (int i = 0; i < cursor->width * cursor->height && !seen; i++)
            seen = (cursor->pixels[i] >> 24 & 0xFF) != 0;
        release(cursor);
        return seen;
    }

private:
    // XFixesCursorImage, field for field.
    struct Image {
        short x, y;
        unsigned short width, height, xhot, yhot;
        unsigned long serial;
        unsigned long *pixels;
        unsigned long atom;
        const char *name;
    };
    void *x11 = nullptr, *fixes = nullptr, *display = nullptr;
    void *(*open)(const char *) = nullptr;
    int (*close)(void *) = nullptr;
    int (*release)(void *) = nullptr;
    Image *(*image)(void *) = nullptr;
};

// The output of a shell command, its last line break taken off.
std::string Output(const std::string &command)
{
    std::string out = RunShell(command).out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

}  // namespace

TEST(GameWindow, WithoutADisplayItSaysSoAndEndsAtOnce)
{
    struct stat info;
    ASSERT_EQ(stat(GamePath.c_str(), &info), 0) << "build the vortane program first: " << GamePath;
    ASSERT_FALSE(InstanceMarkHeld()) << "the lock name is this test's own";
    char folderTemplate[] = "/tmp/vortane-window-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate, errors = folder + "/errors.txt";
    LinkGameData(folder);
    // No desktop at all (a text console, SSH), or only SDL's drivers that show nothing.
    for (const char *driver : {"none", "offscreen", "dummy"}) {
        pid_t game = StartGame(folder, driver, errors);
        ASSERT_GT(game, 0);
        int status = WaitForExit(game, 20000);
        if (status < 0) {
            kill(game, SIGKILL);
            WaitForExit(game, 5000);
        }
        EXPECT_EQ(status, 255) << driver << ": the game ends at once with -1";
        EXPECT_NE(ReadText(errors).find("no display"), std::string::npos) << driver << ": " << ReadText(errors);
        EXPECT_FALSE(InstanceMarkHeld()) << driver << ": nothing is left holding the mark";
    }
    std::filesystem::remove_all(folder);
}

TEST(GameWindow, ACopyStartedWhileAnotherRunsRefusesBeforeAnythingElse)
{
    ASSERT_FALSE(InstanceMarkHeld()) << "the lock name is this test's own";
    int mark = HoldInstanceMark();
    ASSERT_GE(mark, 0);
    char folderTemplate[] = "/tmp/vortane-window-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate, errors = folder + "/errors.txt";
    LinkGameData(folder);
    // It was asked to record over an earlier recording, which must stay as it was.
    const std::string recording = folder + "/run.txt";
    std::ofstream(recording) << "# an earlier run\n@seed 3\n10 Right\n";
    pid_t game = StartGame(folder, "none", errors, "--record", recording.c_str());
    ASSERT_GT(game, 0);
    int status = WaitForExit(game, 20000);
    if (status < 0) {
        kill(game, SIGKILL);
        WaitForExit(game, 5000);
    }
    close(mark);
    EXPECT_EQ(status, 255) << "a second copy must fail to start, returning -1";
    EXPECT_NE(ReadText(errors).find("already running"), std::string::npos) << ReadText(errors);
    EXPECT_EQ(ReadText(recording), "# an earlier run\n@seed 3\n10 Right\n") << "the earlier recording is whole";
    std::filesystem::remove_all(folder);
}

TEST(GameWindow, ASecondCopyRefusesToStartWhileTheFirstRuns)
{
    struct stat info;
    ASSERT_EQ(stat(GamePath.c_str(), &info), 0) << "build the vortane program first: " << GamePath;
    ASSERT_FALSE(InstanceMarkHeld()) << "the lock name is this test's own";
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (DISPLAY): the game refuses to run without one";

    char folderTemplate[] = "/tmp/vortane-window-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;
    LinkGameData(folder);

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

    // On a desktop the second copy also says so in a small window of its own, which stays
    // after it has ended; the test finds it among the display's windows and closes it.
    if (system("command -v xwininfo >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0) {
        std::string note;
        for (int waited = 0; waited < 10000 && note.empty(); waited += 200) {
            FILE *windows = popen("xwininfo -root -tree 2>/dev/null", "r");
            char line[512];
            while (windows && fgets(line, sizeof line, windows))
                if (strstr(line, "\"Vortane is already running\"") && note.empty())
                    note = std::strtok(line, " ");
            if (windows)
                pclose(windows);
            if (note.empty())
                usleep(200 * 1000);
        }
        ASSERT_FALSE(note.empty()) << "the note that the game is already running";
        EXPECT_EQ(note.rfind("0x", 0), 0u) << note;
        EXPECT_EQ(system(("xdotool windowkill " + note + " >/dev/null 2>&1").c_str()), 0) << "the note closes";
    }

    // SDL turns SIGTERM into the window being closed: the title menu's exit path.
    kill(first, SIGTERM);
    int firstStatus = WaitForExit(first, 20000);
    if (firstStatus < 0) {
        kill(first, SIGKILL);
        WaitForExit(first, 5000);
    }
    EXPECT_EQ(firstStatus, 0) << "closing the window ends the game with status 0";
    EXPECT_FALSE(InstanceMarkHeld()) << "the mark goes with the copy that held it";

    std::filesystem::remove_all(folder);
}

// Over the picture in play the pointer hides, and shows again as soon as the mouse moves.
TEST(GameWindow, ThePointerHidesInPlayAndShowsWhenTheMouseMoves)
{
    ASSERT_FALSE(InstanceMarkHeld()) << "the lock name is this test's own";
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (DISPLAY)";
    if (system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xdotool to move the mouse and press keys";
    DisplayPointer pointer;
    if (!pointer.Usable() || pointer.Shown() < 0)
        GTEST_SKIP() << "needs the X libraries with XFixes to see the pointer";

    char folderTemplate[] = "/tmp/vortane-window-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;
    LinkGameData(folder);
    pid_t game = StartGame(folder);
    ASSERT_GT(game, 0);
    std::string window;
    for (int waited = 0; waited < 30000 && window.empty() && WaitForExit(game, 0) < 0; waited += 200) {
        usleep(200 * 1000);
        window = Output("xdotool search --pid " + std::to_string(game) + " --onlyvisible --name '^Vortane$' 2>/dev/null"
                        " | head -n 1");
    }
    ASSERT_FALSE(window.empty()) << "the game's window never showed";
    // The pointer over the window, the keyboard to it; then Enter on the title (START) until
    // play has begun and the pointer, left alone, hides.
    EXPECT_EQ(system(("xdotool mousemove --window " + window + " 320 240 windowfocus " + window +
                      " >/dev/null 2>&1").c_str()), 0);
    int shown = 1;
    for (int waited = 0; waited < 20000 && shown != 0; waited += 250) {
        if (waited % 1000 == 0) {
            EXPECT_EQ(system("xdotool key Return >/dev/null 2>&1"), 0);
        }
        usleep(250 * 1000);
        shown = pointer.Shown();
    }
    EXPECT_EQ(shown, 0) << "the pointer hides over the picture in play";
    EXPECT_EQ(system(("xdotool mousemove --window " + window + " 330 250 >/dev/null 2>&1").c_str()), 0);
    for (int waited = 0; waited < 3000 && shown != 1; waited += 50) {
        usleep(50 * 1000);
        shown = pointer.Shown();
    }
    EXPECT_EQ(shown, 1) << "a move of the mouse shows it again";

    kill(game, SIGTERM);
    int status = WaitForExit(game, 20000);
    if (status < 0) {
        kill(game, SIGKILL);
        WaitForExit(game, 5000);
    }
    EXPECT_EQ(status, 0) << "closing the window ends the game";
    std::filesystem::remove_all(folder);
}
