// files.cpp -- the data folder, the save file's place, whole-file reads and crash-safe writes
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
#include <sys/stat.h>
#include <unistd.h>

static std::string dataFolder = "data";
static std::string saveFilePath;            // empty: inside the data folder

void SetDataFolder(const char *folder) { dataFolder = folder; }
const char *DataFolder() { return dataFolder.c_str(); }
void SetSaveFilePath(const char *path) { saveFilePath = path ? path : ""; }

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
    defaultPath = dataFolder + "/save.dat";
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
            RecordEvent("notsaved", failureStreaks);
        }
        return -1;
    }
    writesFailing = 0;
    return 0;
}

int WriteFailureStreaks() { return failureStreaks; }
