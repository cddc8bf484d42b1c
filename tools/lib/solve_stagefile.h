// solve_stagefile.h -- a stage file's text held to the format's limits
#pragma once

#include <string>
#include <vector>

// What is wrong with a stage file's text, one line each; empty when it keeps every limit:
// a header of two numbers 0..99 (keys required, flips), then exactly 20 rows of 20 cells
// from the stage alphabet and nothing after; one 'A', one 'Z'; at most 29 objects; a boss
// 'M' only as the first object, with at most 9 objects after it; and an outer ring of
// wall and hazard tiles (1..4) that nothing can leave by.
std::vector<std::string> StageFileProblems(const std::string &text);
