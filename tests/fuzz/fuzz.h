// fuzz.h -- what the fuzz targets share: their entry point and a scratch folder for files
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Each *_fuzz.cpp is one target: libFuzzer's entry point, or the corpus player's
// (corpus_main.cpp) in the plain build.
#define FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)

// A folder of the target's own for the files it writes, made on first use (in memory
// where the system offers it) and removed when the program ends.
const std::string &FuzzFolder();

// Writes the bytes as a file in FuzzFolder(); its path.
std::string WriteFuzzFile(const char *name, const uint8_t *data, size_t size);

// Stops the run as a finding: says what broke, then aborts so libFuzzer keeps the input.
[[noreturn]] void FuzzFinding(const char *what);
