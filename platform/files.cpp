// files.cpp -- finding the data folder, the save file's place, whole-file reads and crash-safe writes
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Where an installed game keeps its data, from the folder of its program: set by the
// build from the install layout, so a moved or unpacked tree still finds its own.
#ifndef VORTANE_INSTALLED_DATA
#define VORTANE_INSTALLED_DATA "../share/vortane"
#endif

// A folder holds the game when it holds the first stage: without it nothing can be played,
// and an unrelated folder that happens to be called "data" does not count.
static const char *const DataMark = "stage01.dat";

static std::string dataFolder = "data";
static std::string saveFilePath;            // empty: inside the save folder
static std::string playerFolder;            // empty: the save lives in the data folder

void SetDataFolder(const char *folder)
{
    dataFolder = folder;
    playerFolder.clear();
}
const char *DataFolder() { return dataFolder.c_str(); }
void SetSaveFilePath(const char *path) { saveFilePath = path ? path : ""; }

static bool HoldsGame(const std::string &folder)
{
    struct stat info;
    return stat((folder + "/" + DataMark).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The player's own data folder: $XDG_DATA_HOME/vortane, else ~/.local/share/vortane.
// A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
static std::string PlayerDataFolder()
{
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vortane";
    const char *home = getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd *entry = getpwuid(getuid());
        home = entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : nullptr;
    }
    return home ? std::string(home) + "/.local/share/vortane" : std::string();
}

// The folder of the running program, from the kernel: empty when it cannot say.
static std::string ProgramFolder()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string program(path, (size_t)length);
    size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash ? slash : 1);
}

// Keeps the folder found under its full name, so --help and the messages say where it is.
static void UseDataFolder(const std::string &folder, bool installed)
{
    char *full = realpath(folder.c_str(), nullptr);
    dataFolder = full ? full : folder;
    free(full);
    playerFolder.clear();
    // The save goes beside data the player may write into (a source folder, as it always
    // has); an installed copy, or one the player cannot write, keeps it in the player's folder.
    if (installed || access(dataFolder.c_str(), W_OK) != 0)
        playerFolder = PlayerDataFolder();
}

int FindDataFolder(const char *given, char *looked, int size)
{
    if (given) {
        if (!HoldsGame(given)) {
            snprintf(looked, (size_t)(size > 0 ? size : 0), "no %s in %s", DataMark, given);
            return -1;
        }
        UseDataFolder(given, false);
        return 0;
    }
    if (HoldsGame("data")) {
        UseDataFolder("data", false);
        return 0;
    }
    std::string program = ProgramFolder();
    std::string installed = program.empty() ? std::string() : program + "/" + VORTANE_INSTALLED_DATA;
    if (!installed.empty() && HoldsGame(installed)) {
        UseDataFolder(installed, true);
        return 0;
    }
    snprintf(looked, (size_t)(size > 0 ? size : 0), "no %s in ./data or in %s", DataMark,
             installed.empty() ? "the program's own folder" : installed.c_str());
    return -1;
}

const char *SaveFolderPath()
{
    static std::string folder;
    if (!saveFilePath.empty()) {
        size_t slash = saveFilePath.rfind('/');
        folder = slash == std::string::npos ? "." : saveFilePath.substr(0, slash ? slash : 1);
    } else {
        folder = playerFolder.empty() ? dataFolder : playerFolder;
    }
    return folder.c_str();
}

// The player's folder is made on the first write into it, parents too (private, as the
// base directory rules ask), so a game only looked at leaves nothing behind.
int MakeSaveFolder()
{
    std::string folder = SaveFolderPath();
    if (folder == playerFolder && !playerFolder.empty())
        for (size_t at = 1; at < playerFolder.size(); at++)
            if (playerFolder[at] == '/')
                mkdir(playerFolder.substr(0, at).c_str(), 0700);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

static void MakePlayerFolderFor(const char *path)
{
    if (!playerFolder.empty() && strncmp(path, playerFolder.c_str(), playerFolder.size()) == 0 &&
        path[playerFolder.size()] == '/')
        MakeSaveFolder();
}

void MakeDataPath(char *out, int size, const char *format, ...)
{
    if (size <= 0)
        return;
    char name[256];
    va_list args;
    va_start(args, format);
    vsnprintf(name, sizeof name, format, args);
    va_end(args);
    snprintf(out, (size_t)size, "%s/%s", dataFolder.c_str(), name);
}

const char *SaveFilePath()
{
    static std::string defaultPath;
    if (!saveFilePath.empty())
        return saveFilePath.c_str();
    defaultPath = std::string(SaveFolderPath()) + "/save.dat";
    return defaultPath.c_str();
}

// Opens path for reading if it is a regular file of at most maxBytes. The open never
// waits: a FIFO or a device opens at once without blocking, and fstat then refuses it.
// A missing file is no news (first run, no pad mappings); any other refusal is said on
// standard error. The descriptor, or -1.
static int OpenRegular(const char *path, long long maxBytes, long long *size, bool largerTooBig = true)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            fprintf(stderr, "vortane: cannot read %s: %s\n", path, strerror(errno));
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fprintf(stderr, "vortane: %s is not a regular file: not read\n", path);
        close(fd);
        return -1;
    }
    if ((long long)st.st_size > maxBytes && largerTooBig) {
        fprintf(stderr, "vortane: %s holds %lld bytes, more than the %lld allowed: not read\n", path,
                (long long)st.st_size, maxBytes);
        close(fd);
        return -1;
    }
    // Regular files never block; the flag goes so the stream reads plainly.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = st.st_size;
    return fd;
}

FILE *OpenFileToRead(const char *path, long maxBytes)
{
    long long size;
    int fd = OpenRegular(path, maxBytes, &size);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "r");
    if (!f)
        close(fd);
    return f;
}

// Reads at most maxBytes of a regular file: 1 when there was more, 0 when it is whole.
static int ReadUpTo(int fd, const char *path, std::vector<uint8_t> &out, size_t maxBytes)
{
    uint8_t chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fprintf(stderr, "vortane: cannot read %s: %s\n", path, strerror(errno));
            out.clear();
            return -1;
        }
        if (got == 0)
            return 0;
        if (out.size() + (size_t)got > maxBytes) {
            out.insert(out.end(), chunk, chunk + (maxBytes - out.size()));
            return 1;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

int ReadWholeFile(const char *path, std::vector<uint8_t> &out, size_t maxBytes)
{
    out.clear();
    long long size;
    int fd = OpenRegular(path, (long long)maxBytes, &size);
    if (fd < 0)
        return -1;
    out.reserve((size_t)size);
    int result = ReadUpTo(fd, path, out, maxBytes);
    close(fd);
    if (result == 1) {
        fprintf(stderr, "vortane: %s grew beyond %zu bytes while read: not read\n", path, maxBytes);
        out.clear();
    }
    return result == 0 ? 0 : -1;
}

int ReadFileStart(const char *path, std::vector<uint8_t> &out, size_t maxBytes)
{
    out.clear();
    long long size;
    int fd = OpenRegular(path, (long long)maxBytes, &size, false);
    if (fd < 0)
        return -1;
    int result = ReadUpTo(fd, path, out, maxBytes);
    close(fd);
    return result;
}

// The file a write of path really replaces: the end of its chain of symbolic links, so a
// save kept elsewhere through a link is updated there and the link itself stays.
static std::string WriteTarget(const char *path)
{
    std::string target = path;
    for (int hops = 0; hops < 32; hops++) {
        char link[4096];
        ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0)
            break;
        link[n] = 0;
        size_t slash = target.rfind('/');
        target = link[0] == '/' || slash == std::string::npos ? std::string(link) : target.substr(0, slash + 1) + link;
    }
    return target;
}

static std::string TemporaryPath(const char *path) { return std::string(path) + ".tmp"; }

void RemoveInterruptedWrite(const char *path)
{
    // Only one copy of the game runs at a time, so a temporary file seen at start-up belongs
    // to no write in progress.
    unlink(TemporaryPath(WriteTarget(path).c_str()).c_str());
}

// Tests make writes fail as a full disk or a read-only folder would, which a test run as
// root cannot otherwise count on: VORTANE_TEST_WRITE_FAILURE=full or =readonly.
static int InjectedFailure(int stage)
{
    const char *asked = getenv("VORTANE_TEST_WRITE_FAILURE");
    if (!asked)
        return 0;
    if (stage == 0 && strcmp(asked, "readonly") == 0)
        return EROFS;
    if (stage == 1 && strcmp(asked, "full") == 0)
        return ENOSPC;
    return 0;
}

int ReplaceFile(const char *path, const void *bytes, size_t size)
{
    // Write beside the old file, sync, then rename over it: a crash or power cut at any
    // moment leaves either the old file or the new one, never a cut or empty one.
    MakePlayerFolderFor(path);
    std::string target = WriteTarget(path);
    std::string temp = TemporaryPath(target.c_str());
    int error = InjectedFailure(0);
    int fd = error ? -1 : open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return error ? error : errno;
    const char *p = (const char *)bytes;
    size_t left = size;
    while (left > 0 && !error) {
        error = InjectedFailure(1);
        ssize_t n = error ? -1 : write(fd, p, left);
        if (n < 0 && !error && errno == EINTR)
            continue;
        if (n <= 0) {
            error = error ? error : n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= (size_t)n;
    }
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(temp.c_str());
        return error;
    }
    // Make the rename itself durable.
    std::string folder = target;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash ? slash : 1);
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

static int writesFailing;       // 1 from a failed write of the player's files until one succeeds
static int failureStreaks;      // how many times writes have started failing

int WriteFileWhole(const char *path, const void *bytes, int size)
{
    int error = size < 0 ? EINVAL : ReplaceFile(path, bytes, (size_t)size);
    if (error) {
        fprintf(stderr, "vortane: cannot write %s: %s\n", path, strerror(error));
        if (!writesFailing) {
            writesFailing = 1;
            failureStreaks++;
        }
        return -1;
    }
    writesFailing = 0;
    return 0;
}

int WriteFailureStreaks() { return failureStreaks; }
