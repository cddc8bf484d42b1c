// corpus_main.cpp -- a fuzz target as a plain program: runs it once on every file named, and
// on every file inside every folder named, in name order
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Declared here but defined by the target linked into this program. It is called once per file,
// and its return value is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static bool RunFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

int main(int argc, char **argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        std::filesystem::path arg = argv[i];
        // A folder is read one level deep only: subfolders and other non-regular entries inside it
        // are skipped.
        if (std::filesystem::is_directory(arg)) {
            for (const auto &entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
    }
    // Sorting the whole list puts named files and folder contents into one name order, because
    // directory_iterator yields entries in no set order.
    std::sort(files.begin(), files.end());
    // Exit status 2 means nothing was given to run; status 1 below means a file could not be read.
    if (files.empty()) {
        fprintf(stderr, "usage: %s FILE-OR-FOLDER...: nothing to run\n", argv[0]);
        return 2;
    }
    // The run stops at the first unreadable file, so later files are not run.
    for (const auto &file : files)
        if (!RunFile(file))
            return 1;
    printf("%zu inputs ran\n", files.size());
    return 0;
}
