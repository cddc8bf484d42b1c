// fuzzfiles.cpp -- the scratch folder the fuzz targets write their inputs into
#include "fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

// Stays empty until the first FuzzFolder call, which is how that call knows the folder is not yet
// made.
static std::string folder;

static void RemoveFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal at exit from throwing.
    std::filesystem::remove_all(folder, ignored);
}

const std::string &FuzzFolder()
{
    if (folder.empty()) {
        // mkdtemp rewrites the XXXXXX in place, so these must be writable arrays; /dev/shm is
        // tried first and /tmp only if it fails.
        char shm[] = "/dev/shm/vortane-fuzz-XXXXXX";
        char tmp[] = "/tmp/vortane-fuzz-XXXXXX";
        const char *made = mkdtemp(shm);
        if (!made)
            made = mkdtemp(tmp);
        if (!made) {
            fprintf(stderr, "fuzz: cannot make a scratch folder\n");
            exit(2);
        }
        folder = made;
        // Registered only once, because folder is no longer empty after this.
        atexit(RemoveFolder);
    }
    return folder;
}

std::string WriteFuzzFile(const char *name, const uint8_t *data, size_t size)
{
    std::string path = FuzzFolder() + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    // A zero size skips fwrite, so an empty input still makes an empty file; fclose is checked
    // because buffered write errors show up there.
    if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0) {
        fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        exit(2);
    }
    return path;
}

void FuzzFinding(const char *what)
{
    fprintf(stderr, "fuzz finding: %s\n", what);
    abort();
}
