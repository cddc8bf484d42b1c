// fuzz.h -- what the fuzz targets share: their entry point and a scratch folder for files
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Each *_fuzz.cpp is one target: built with VORTANE_FUZZ_TARGET it is libFuzzer's entry
// point (or the corpus player's, corpus_main.cpp). A pattern that sweeps the file into
// another program gets an unused function instead of a second entry point.
#ifdef VORTANE_FUZZ_TARGET
#define FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
#else
#define FUZZ_TARGET [[maybe_unused]] static int FuzzTargetNotBuilt(const uint8_t *data, size_t size)
#endif

// A folder of the target's own for the files it writes, made on first use (in memory
// where the system offers it) and removed when the program ends.
const std::string &FuzzFolder();

// Writes the bytes as a file in FuzzFolder(); its path.
std::string WriteFuzzFile(const char *name, const uint8_t *data, size_t size);

// Stops the run as a finding: says what broke, then aborts so libFuzzer keeps the input.
[[noreturn]] void FuzzFinding(const char *what);
