// files.cpp -- the data folder, the save file's place, whole-file reads and crash-safe writes
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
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

int ReadWholeFile(const char *path, std::vector<uint8_t> &out, size_t maxBytes)
{
    out.clear();
    FILE *f = fopen(path, "rb");
    if (!f)
        return -1;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (out.size() + got > maxBytes) {
            fclose(f);
            out.clear();
            return -1;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    int failed = ferror(f);
    fclose(f);
    return failed ? -1 : 0;
}

static std::string TemporaryPath(const char *path) { return std::string(path) + ".tmp"; }

void RemoveInterruptedWrite(const char *path)
{
    // Only one copy of the game runs at a time, so a temporary file seen at start-up belongs
    // to no write in progress.
    unlink(TemporaryPath(path).c_str());
}

int WriteFileWhole(const char *path, const void *bytes, int size)
{
    // Write beside the old file, sync, then rename over it: a crash or power cut at any
    // moment leaves either the old file or the new one, never a cut or empty one.
    std::string temp = TemporaryPath(path);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const char *p = (const char *)bytes;
    int left = size;
    while (left > 0) {
        ssize_t n = write(fd, p, (size_t)left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(fd);
            unlink(temp.c_str());
            return -1;
        }
        p += n;
        left -= (int)n;
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        unlink(temp.c_str());
        return -1;
    }
    if (rename(temp.c_str(), path) != 0) {
        unlink(temp.c_str());
        return -1;
    }
    // Make the rename itself durable.
    std::string folder = path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash ? slash : 1);
    int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}
