// install_test.cpp -- the game installed into a folder of its own and started from elsewhere, as a player gets it
//
// Each test installs the build into a fresh temporary prefix with `cmake --install`, so
// what is checked is what the install rules lay out, not the build folder. The run that
// plays needs a display (the suite runs under a virtual one) and xdotool to press Enter
// on the title; it is skipped without a display, like the window tests.
#include "shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string BuildDir = VORTANE_BINARY_DIR;
const std::string AppId = VORTANE_APP_ID;
const int IconSides[] = {16, 32, 48, 64, 128, 256};

struct Outcome {
    int status;          // exit status, or -1 when it did not end in time
    std::string out;     // standard output and standard error together
};

// Runs a shell command line; its output and status.
Outcome Shell(const std::string &command)
{
    ShellRun run = RunShell(command + " 2>&1");
    return {run.status, std::move(run.out)};
}

bool HaveProgram(const char *name) { return Shell(std::string("command -v ") + name).status == 0; }

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch folder for one test, removed with everything in it.
struct Scratch {
    std::string path;
    Scratch()
    {
        char folder[] = "/tmp/vortane-install-XXXXXX";
        path = mkdtemp(folder) ? folder : "";
    }
    ~Scratch()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
};

// Installs the build under prefix: 0 and the game's files there, or the command's output.
std::string Install(const std::string &prefix, const std::string &component = "")
{
    std::string command = std::string("'") + VORTANE_CMAKE + "' --install '" + BuildDir + "' --prefix '" + prefix + "'";
    if (!component.empty())
        command += " --component " + component;
    Outcome run = Shell(command);
    return run.status == 0 ? "" : run.out;
}

// The width and height a PNG's header gives, or 0 x 0.
void PngSize(const std::string &path, int *width, int *height)
{
    std::string bytes = ReadText(path);
    *width = *height = 0;
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return;
    auto word = [&](size_t at) {
        return (int)((uint8_t)bytes[at] << 24 | (uint8_t)bytes[at + 1] << 16 | (uint8_t)bytes[at + 2] << 8 |
                     (uint8_t)bytes[at + 3]);
    };
    *width = word(16);
    *height = word(20);
}

// Runs a program (not through a shell) in folder with the environment given on top of a
// bare one: its status and what it wrote.
Outcome RunIn(const std::string &folder, const std::vector<std::string> &argv, const std::vector<std::string> &env,
          const std::string &outputFile)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(120);
        int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        clearenv();
        for (const std::string &setting : env)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &word : argv)
            args.push_back(const_cast<char *>(word.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadText(outputFile)};
}

// A stage with no keys whose start stands right above the exit: the figure falls into
// the door and the stage is cleared with no key pressed.
const char *const DoorBelowStage =
    "0 0\n"
    "11111111111111111111\n11111111111111111111\n11111111111111111111\n11111111111111111111\n"
    "11111111111111111111\n10000000000000000001\n10000000000000000001\n100000000A0000000001\n"
    "100000000Z0000000001\n11111111111111111111\n11111111111111111111\n11111111111111111111\n"
    "11111111111111111111\n11111111111111111111\n11111111111111111111\n11111111111111111111\n"
    "11111111111111111111\n11111111111111111111\n11111111111111111111\n11111111111111111111\n";

}  // namespace

TEST(InstalledGame, LaysOutTheStandardTreeWithValidDesktopFilesAndNoTools)
{
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string prefix = scratch.path + "/prefix";
    ASSERT_EQ(Install(prefix), "");

    EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/vortane"));
    EXPECT_TRUE(access((prefix + "/bin/vortane").c_str(), X_OK) == 0);
    // Every file the game reads is there, and nothing a player's own copy wrote.
    for (const auto &entry : fs::recursive_directory_iterator(std::string(VORTANE_SOURCE_DIR) + "/data")) {
        std::string name = fs::relative(entry.path(), std::string(VORTANE_SOURCE_DIR) + "/data").string();
        bool players = name.rfind("save.dat", 0) == 0 || name.rfind("settings.txt", 0) == 0 ||
                       name.find(".tmp") != std::string::npos;
        EXPECT_EQ(fs::exists(prefix + "/share/vortane/" + name), !players) << name;
    }
    for (int side : IconSides) {
        std::string icon = prefix + "/share/icons/hicolor/" + std::to_string(side) + "x" + std::to_string(side) +
                           "/apps/vortane.png";
        int width, height;
        PngSize(icon, &width, &height);
        EXPECT_EQ(width, side) << icon;
        EXPECT_EQ(height, side) << icon;
    }
    EXPECT_EQ(ReadText(prefix + "/share/icons/hicolor/64x64/apps/vortane.png"),
              ReadText(std::string(VORTANE_SOURCE_DIR) + "/data/icon.png"))
        << "the desktop's icon is the window's icon";
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/man/man6/vortane.6.gz"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/doc/vortane/copyright"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/vortane/fonts/Anton-OFL.txt"));
    EXPECT_FALSE(fs::exists(prefix + "/bin/vortane-replay")) << "the tools install only when asked for";

    std::string desktop = prefix + "/share/applications/" + AppId + ".desktop";
    std::string metainfo = prefix + "/share/metainfo/" + AppId + ".metainfo.xml";
    ASSERT_TRUE(HaveProgram("desktop-file-validate")) << "install desktop-file-utils (setup.sh test does)";
    ASSERT_TRUE(HaveProgram("appstreamcli")) << "install appstream (setup.sh test does)";
    Outcome entry = Shell("desktop-file-validate '" + desktop + "'");
    EXPECT_EQ(entry.status, 0) << entry.out;
    EXPECT_EQ(entry.out, "") << "no warnings either";
    EXPECT_NE(ReadText(desktop).find("\nExec=vortane\n"), std::string::npos) << ReadText(desktop);
    Outcome meta = Shell("appstreamcli validate --no-net '" + metainfo + "'");
    EXPECT_EQ(meta.status, 0) << meta.out;
    EXPECT_EQ(meta.out.find("W:"), std::string::npos) << meta.out;
    Outcome manual = Shell("gzip -dc '" + prefix + "/share/man/man6/vortane.6.gz'");
    for (const char *part : {".SH OPTIONS", ".SH CONTROLS", ".SH FILES", "\\-\\-data", "\\-\\-version", "save.dat"})
        EXPECT_NE(manual.out.find(part), std::string::npos) << "the manual page names " << part;

    std::string tools = scratch.path + "/tools";
    ASSERT_EQ(Install(tools, "tools"), "");
    EXPECT_TRUE(fs::is_regular_file(tools + "/bin/vortane-replay"));
    EXPECT_TRUE(fs::is_regular_file(tools + "/bin/vortane-solve"));
    EXPECT_FALSE(fs::exists(tools + "/bin/vortane")) << "the tools component holds the tools alone";
}

TEST(InstalledGame, WithoutDataAnywhereItSaysWhereItLookedAndEndsBeforeAnyWindow)
{
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string prefix = scratch.path + "/prefix", elsewhere = scratch.path + "/elsewhere";
    ASSERT_EQ(Install(prefix), "");
    fs::create_directory(elsewhere);
    std::string game = prefix + "/bin/vortane", output = scratch.path + "/output.txt";
    // No display at all: a game that went on to its window would say "no display" (255).
    std::vector<std::string> env = {"HOME=" + scratch.path + "/home", "XDG_DATA_HOME=" + scratch.path + "/xdg"};

    Outcome help = RunIn(elsewhere, {game, "--help"}, env, output);
    EXPECT_EQ(help.status, 0) << help.out;
    for (const char *option : {"--data DIR", "--record FILE", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << "--help lists " << option << "\n" << help.out;
    EXPECT_NE(help.out.find("Data: " + fs::canonical(prefix).string() + "/share/vortane\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("Save: " + scratch.path + "/xdg/vortane/save.dat"), std::string::npos) << help.out;

    // The player's folder by the base directory rules: a relative XDG_DATA_HOME counts as
    // not set, and without it the folder is under HOME.
    const struct {
        const char *xdg;
        std::string save;
    } places[] = {
        {"", scratch.path + "/home/.local/share/vortane/save.dat"},
        {"relative/xdg", scratch.path + "/home/.local/share/vortane/save.dat"},
        {"/srv/players/ann", "/srv/players/ann/vortane/save.dat"},
    };
    for (const auto &place : places) {
        std::vector<std::string> own = {"HOME=" + scratch.path + "/home"};
        if (*place.xdg)
            own.push_back(std::string("XDG_DATA_HOME=") + place.xdg);
        Outcome said = RunIn(elsewhere, {game, "--help"}, own, output);
        EXPECT_NE(said.out.find("Save: " + place.save + " "), std::string::npos) << place.xdg << "\n" << said.out;
    }

    Outcome version = RunIn(elsewhere, {game, "--version"}, env, output);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vortane ") + VORTANE_VERSION + "\n");

    fs::remove_all(prefix + "/share/vortane");
    Outcome missing = RunIn(elsewhere, {game}, env, output);
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_EQ(std::count(missing.out.begin(), missing.out.end(), '\n'), 1) << "one line: " << missing.out;
    EXPECT_NE(missing.out.find("./data"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find(prefix + "/bin/../share/vortane"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("--data DIR"), std::string::npos) << "it says how to name the folder: " << missing.out;

    // A folder named on the command line that holds no game is refused the same way, and
    // an option it does not know stops it too.
    Outcome named = RunIn(elsewhere, {game, "--data", scratch.path}, env, output);
    EXPECT_EQ(named.status, 1) << named.out;
    EXPECT_NE(named.out.find(scratch.path), std::string::npos) << named.out;
    Outcome unknown = RunIn(elsewhere, {game, "--fullscreen"}, env, output);
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("unknown option '--fullscreen'"), std::string::npos) << unknown.out;

    EXPECT_FALSE(fs::exists(scratch.path + "/xdg")) << "nothing is written when the game cannot start";
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST(InstalledGame, StartedFromElsewhereItReachesTheTitleAndAStageClearSavesInThePlayersFolder)
{
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (DISPLAY): the suite runs under xvfb-run";
    ASSERT_TRUE(HaveProgram("xdotool")) << "install xdotool (setup.sh test does): it presses Enter on the title";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    std::string prefix = scratch.path + "/prefix", elsewhere = scratch.path + "/elsewhere";
    std::string xdg = scratch.path + "/xdg", save = xdg + "/vortane/save.dat";
    ASSERT_EQ(Install(prefix), "");
    fs::create_directory(elsewhere);
    std::ofstream(prefix + "/share/vortane/stage01.dat") << DoorBelowStage;

    std::string lockName = "vortane-install-test-" + std::to_string(getpid());
    std::string output = scratch.path + "/output.txt", game = prefix + "/bin/vortane";
    std::vector<std::string> env = {"DISPLAY=" + std::string(getenv("DISPLAY")), "HOME=" + scratch.path + "/home",
                                    "XDG_DATA_HOME=" + xdg, "SDL_AUDIODRIVER=dummy", "VORTANE_LOCK_NAME=" + lockName,
                                    "ASAN_OPTIONS=detect_leaks=0"};
    if (getenv("XAUTHORITY"))
        env.push_back("XAUTHORITY=" + std::string(getenv("XAUTHORITY")));
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(elsewhere.c_str()) != 0)
            _exit(120);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        clearenv();
        for (const std::string &setting : env)
            putenv(const_cast<char *>(setting.c_str()));
        execl(game.c_str(), game.c_str(), (char *)nullptr);
        _exit(121);
    }
    ASSERT_GT(pid, 0);

    // The window's name is the game's title; Enter on the title chooses START. Enter is
    // pressed again until the save appears, in case the first press came before the title.
    std::string window;
    for (int waited = 0; waited < 30000 && window.empty(); waited += 250) {
        // Its own window by its process: other tests may have a game window open meanwhile.
        Outcome found = Shell("xdotool search --all --pid " + std::to_string(pid) + " --name '^Vortane$'");
        if (found.status == 0 && !found.out.empty())
            window = found.out.substr(0, found.out.find('\n'));
        else
            usleep(250 * 1000);
    }
    EXPECT_FALSE(window.empty()) << "the installed game opened no window: " << ReadText(output);
    bool saved = false;
    for (int waited = 0; !window.empty() && waited < 60000 && !saved; waited += 500) {
        Shell("xdotool windowfocus " + window + " key Return");
        usleep(500 * 1000);
        saved = fs::exists(save) && fs::file_size(save) == 12;
    }
    EXPECT_TRUE(saved) << "a stage clear writes the save into the player's folder";

    kill(pid, SIGTERM);
    int status = -1;
    for (int waited = 0; waited < 20000; waited += 50) {
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        usleep(50 * 1000);
    }
    if (status < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(status, 0) << "closing the window ends the game: " << ReadText(output);

    std::string bytes = ReadText(save);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4)) << "stage 1 cleared: stage 2 is saved";
    EXPECT_TRUE(fs::is_regular_file(xdg + "/vortane/settings.txt")) << "the settings live beside the save";
    struct stat info;
    ASSERT_EQ(stat((xdg + "/vortane").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the player's folder is private";
    EXPECT_FALSE(fs::exists(prefix + "/share/vortane/save.dat")) << "the installed data is never written";
    EXPECT_FALSE(fs::exists(prefix + "/share/vortane/settings.txt"));
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing lands in the folder it was started from";
}

TEST(InstalledGame, ThePackageHoldsTheGameItsDataAndItsDesktopFiles)
{
    if (!HaveProgram("dpkg-deb") || !HaveProgram("dpkg-shlibdeps"))
        GTEST_SKIP() << "needs dpkg-deb and dpkg-shlibdeps (dpkg-dev; setup.sh test installs it)";
    Scratch scratch;
    ASSERT_FALSE(scratch.path.empty());
    Outcome pack = Shell(std::string("cd '") + scratch.path + "' && '" + VORTANE_CPACK + "' -G DEB --config '" +
                     BuildDir + "/CPackConfig.cmake' -B '" + scratch.path + "'");
    ASSERT_EQ(pack.status, 0) << pack.out;
    std::string package = scratch.path + "/vortane_" + VORTANE_VERSION + "_amd64.deb";
    ASSERT_TRUE(fs::is_regular_file(package)) << pack.out;

    Outcome list = Shell("dpkg-deb -c '" + package + "'");
    ASSERT_EQ(list.status, 0) << list.out;
    std::vector<std::string> wanted = {
        "./usr/games/vortane", "./usr/share/vortane/stage01.dat", "./usr/share/vortane/stage50.dat",
        "./usr/share/vortane/snd13.wav", "./usr/share/vortane/fonts/Anton-Regular.ttf",
        "./usr/share/applications/" + AppId + ".desktop", "./usr/share/metainfo/" + AppId + ".metainfo.xml",
        "./usr/share/man/man6/vortane.6.gz", "./usr/share/doc/vortane/copyright",
        "./usr/share/doc/vortane/changelog.gz"};
    for (int side : IconSides)
        wanted.push_back("./usr/share/icons/hicolor/" + std::to_string(side) + "x" + std::to_string(side) +
                         "/apps/vortane.png");
    for (const std::string &path : wanted)
        EXPECT_NE(list.out.find(" " + path + "\n"), std::string::npos) << path << " in\n" << list.out;
    EXPECT_EQ(list.out.find("vortane-replay"), std::string::npos) << "the tools stay out of the package";
    EXPECT_EQ(list.out.find("save.dat"), std::string::npos);

    Outcome depends = Shell("dpkg-deb -f '" + package + "' Depends");
    for (const char *library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libpng16-16"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << "found by shlibdeps: " << depends.out;
}
