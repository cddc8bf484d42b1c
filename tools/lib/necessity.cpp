// necessity.cpp -- a stage with what carries its idea taken away, searched for any clear
#include "tools/lib/necessity.h"

#include "platform/platform.h"
#include "tools/lib/inprocess_game.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Each name here is the word `--without` takes for a kind, and it stands for every object of that
// kind.
const struct {
    const char *name;
    int kind;
} kindNames[] = {
    {"falling-key", KindFallingKey}, {"floating-key", KindFloatingKey}, {"switch", KindSwitchItem},
    {"star", KindUltimateItem},      {"walker", KindWalker},            {"ledge-walker", KindLedgeWalker},
    {"chaser", KindChaser},          {"flyer", KindFlyer},              {"boss", KindBoss},
};

// Only one to three decimal digits are accepted, so atoi never sees a sign, a space or a value too
// large to hold. For example, "07" gives 7 and "1234" is refused before the range check.
bool Integer(const std::string &text, int low, int high, int *out)
{
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = atoi(text.c_str());
    return *out >= low && *out <= high;
}

}  // namespace

// The forms are tried in order (kind names, "charge", oN, tileN=...), and the first match wins; on
// a match *error is left untouched.
bool ParseRemoval(const std::string &text, Removal *removal, std::string *error)
{
    for (const auto &k : kindNames)
        if (text == k.name) {
            *removal = {Removal::Kind, k.kind};
            return true;
        }
    if (text == "charge") {
        *removal = {Removal::Charge, 1};
        return true;
    }
    int value;
    // Slot numbers run from 1 to SlotCount - 1, so "o0" and "o" alone are refused.
    if (text.size() > 1 && text[0] == 'o' && Integer(text.substr(1), 1, SlotCount - 1, &value)) {
        *removal = {Removal::Slot, value};
        return true;
    }
    size_t equals = text.find('=');
    // The prefix test ensures `equals` is at least 4. For "tile2=block", equals is 5 and substr(4,
    // 1) gives "2"; for "tile=block" the digits are empty and Integer refuses them.
    if (text.rfind("tile", 0) == 0 && equals != std::string::npos && Integer(text.substr(4, equals - 4), 0, 9, &value)) {
        std::string to = text.substr(equals + 1);
        if (to == "block" || to == "empty") {
            *removal = {Removal::Tile, value, to == "block" ? TileBlock : TileEmpty};
            return true;
        }
    }
    *error = "'" + text + "' names nothing to remove (oN, a kind such as switch or walker, tileN=block, "
                          "tileN=empty, charge)";
    return false;
}

// The search runs on a copy of the options, with exhaustive off and the removals as `without`.
NecessityVerdict ProveNecessity(int stage, const std::vector<Removal> &removals, const SolveOptions &options)
{
    NecessityVerdict v;
    SolveOptions quick = options;
    quick.exhaustive = false;
    quick.without = removals;
    SolveReport r = SearchFewestActions(stage, quick);
    // For these two notes the verdict stays NoStage, with no states or time.
    if (r.note == "no stage file" || r.note == "the stage ends on its first pass")
        return v;
    v.states = r.statesExplored;
    v.seconds = r.seconds;
    // A solved search clears. An unsolved search that finished is exhausted. Anything else was cut
    // by the budget at reachedActions.
    if (r.solved) {
        v.kind = NecessityVerdict::Clears;
        v.actions = r.fewestActions;
    } else if (r.complete) {
        v.kind = NecessityVerdict::Exhausted;
    } else {
        v.kind = NecessityVerdict::BudgetCut;
        v.actions = r.reachedActions;
    }
    return v;
}

std::string DescribeVerdict(const NecessityVerdict &v)
{
    switch (v.kind) {
    case NecessityVerdict::Exhausted: return "exhausted: no clear";
    case NecessityVerdict::BudgetCut: return "budget cut: none with fewer than " + std::to_string(v.actions) + " actions";
    case NecessityVerdict::Clears: return "clears in " + std::to_string(v.actions) + " actions";
    case NecessityVerdict::NoStage: return "no stage";
    }
    return "";
}

std::string StageFileHash(int stage)
{
    char path[1024];
    MakeDataPath(path, sizeof path, "stage%02d.dat", stage);
    FILE *f = fopen(path, "rb");
    if (!f)
        return "";
    // Each byte is XORed in and then multiplied by the prime, so the byte order changes the hash.
    // %016llx zero-pads to 16 digits, which, with the terminator, fills hex[17].
    uint64_t h = 1469598103934665603ull;
    for (int c; (c = fgetc(f)) != EOF;) {
        h ^= (uint8_t)c;
        h *= 1099511628211ull;
    }
    fclose(f);
    char hex[17];
    snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    return hex;
}

// Parsed checks are appended to `checks` without clearing it, and those found before an error stay
// there. `line` also counts blank and comment lines, so the number in an error matches the file,
// and a final newline adds no empty check.
bool ParseNecessityFile(const std::string &text, std::vector<NecessityCheck> &checks, std::string *error)
{
    size_t at = 0;
    for (int line = 1; at < text.size(); line++) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        if (row.empty() || row[0] == '#')
            continue;
        NecessityCheck c;
        // With no arrow, substr(0, npos) keeps the whole row as the removal list.
        size_t arrow = row.find(" => ");
        std::string left = row.substr(0, arrow);
        if (left.rfind("without ", 0) != 0) {
            *error = "line " + std::to_string(line) + ": not a check: " + row;
            return false;
        }
        // Removals start after "without " (8 characters). Runs of spaces give empty pieces, which
        // are skipped. The names are not checked here; ParseRemoval does that later.
        for (size_t p = 8; p < left.size();) {
            size_t space = left.find(' ', p);
            if (space == std::string::npos)
                space = left.size();
            if (space > p)
                c.removals.push_back(left.substr(p, space - p));
            p = space + 1;
        }
        if (c.removals.empty()) {
            *error = "line " + std::to_string(line) + ": nothing to remove";
            return false;
        }
        if (arrow != std::string::npos) {
            std::string right = row.substr(arrow + 4);
            // The verdict is cut at the first "; ", so its words must not contain one. 20 is the
            // length of " states; stage file ". For "clears in 5 actions; 812 states; stage file
            // 00ff...", this gives the verdict "clears in 5 actions", 812 states, and the hash
            // after the marker.
            size_t first = right.find("; "), second = right.find(" states; stage file ");
            if (first == std::string::npos || second == std::string::npos || second < first) {
                *error = "line " + std::to_string(line) + ": the verdict is not 'WORDS; N states; stage file HASH'";
                return false;
            }
            c.verdict = right.substr(0, first);
            c.states = atol(right.substr(first + 2, second - first - 2).c_str());
            c.stageHash = right.substr(second + 20);
        }
        checks.push_back(c);
    }
    return true;
}

// This writes the line ParseNecessityFile reads. A check with no verdict is written as a bare
// "without ..." line, still to be computed.
std::string FormatNecessityCheck(const NecessityCheck &c)
{
    std::string line = "without";
    for (const std::string &r : c.removals)
        line += " " + r;
    if (!c.verdict.empty())
        line += " => " + c.verdict + "; " + std::to_string(c.states) + " states; stage file " + c.stageHash;
    return line;
}
