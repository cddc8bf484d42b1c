// necessity.h -- a stage with what carries its idea taken away, searched for any clear
//
// A check removes objects, tiles or flip charges from the stage as it loads and runs the
// fewest-actions search to its end: "exhausted: no clear" proves (within the search's
// actions and its state table, solve_search.h) that the stage cannot be cleared without
// them; "budget cut" proves nothing. Verdicts are kept per stage in
// tests/fixtures/necessity/stageNN.txt, recomputed by tools/prove-stages.sh.
#pragma once

#include "tools/lib/solve_search.h"

#include <string>
#include <vector>

// One removal as --without names it: "o3" (the object in slot 3, as the runner's o3.x),
// a kind ("falling-key", "floating-key", "switch", "star", "walker", "ledge-walker",
// "chaser", "flyer", "boss": every object of it), "tile2=block" or "tile2=empty" (every
// tile of code 2 in the stage area), "charge" (one flip charge fewer). False, with *error
// said, for anything else.
bool ParseRemoval(const std::string &text, Removal *removal, std::string *error);

struct NecessityVerdict {
    enum Kind { Exhausted, BudgetCut, Clears, NoStage } kind = NoStage;
    long states = 0;                // states expanded
    int actions = -1;               // Clears: the fewest actions; BudgetCut: none with fewer
    double seconds = 0;             // processor time
};
// Loads the stage, applies the removals, and searches for the fewest actions to a clear.
NecessityVerdict ProveNecessity(int stage, const std::vector<Removal> &removals, const SolveOptions &options);
// "exhausted: no clear", "budget cut: none with fewer than 9 actions", "clears in 5 actions".
std::string DescribeVerdict(const NecessityVerdict &v);

// The stage file's bytes hashed (FNV-1a, 64 bits, 16 hex digits), or "" when it cannot be read:
// a verdict holds only for the file it was computed on.
std::string StageFileHash(int stage);

// One line of a stage's verdict file:
//   without switch o3 => exhausted: no clear; 1234 states; stage file 0123456789abcdef
// A line of "without ..." alone is a check still to compute; '#' starts a comment line.
struct NecessityCheck {
    std::vector<std::string> removals;   // as --without takes them
    std::string verdict;            // DescribeVerdict's words; empty before the check ran
    long states = 0;
    std::string stageHash;
};
// The checks of a verdict file's text; false, with *error naming the line, on a line that
// is neither a comment nor a check.
bool ParseNecessityFile(const std::string &text, std::vector<NecessityCheck> &checks, std::string *error);
std::string FormatNecessityCheck(const NecessityCheck &c);
