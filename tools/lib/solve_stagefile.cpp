// solve_stagefile.cpp -- a stage file's text held to the format's limits
#include "tools/lib/solve_stagefile.h"

#include <cctype>
#include <cstring>
#include <sstream>

// The c test is needed because strchr also matches the string's terminating NUL, so a NUL byte
// would otherwise count as an object.
static bool IsObject(char c) { return c && strchr("BCDEIJKLijklM", c) != nullptr; }

// Only one or two decimal digits pass, so the value is 0..99; "100", "-1" and "+5" all fail.
static bool HeaderNumber(const std::string &token)
{
    if (token.empty() || token.size() > 2)
        return false;
    for (char c : token)
        if (!isdigit((unsigned char)c))
            return false;
    return true;
}

std::vector<std::string> StageFileProblems(const std::string &text)
{
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::vector<std::string> tokens;
    // Tokens split on any whitespace, so line breaks carry no weight: twenty 20-character rows on
    // a single line pass too.
    for (std::string t; in >> t;)
        tokens.push_back(t);
    // A bad header is reported without stopping, so one call lists as many problems as it can.
    if (tokens.size() < 2 || !HeaderNumber(tokens[0]) || !HeaderNumber(tokens[1]))
        problems.push_back("the header is not two numbers 0..99");
    // With any other token count, rows cannot be matched to positions, so no cell is checked; a
    // stray trailing word gives 23 tokens.
    if (tokens.size() != 22) {
        problems.push_back("expected 2 header numbers and 20 rows, found " + std::to_string(tokens.size()) +
                           " tokens");
        return problems;
    }
    int starts = 0, doors = 0, objects = 0, afterBoss = -1;
    for (int r = 0; r < 20; r++) {
        const std::string &row = tokens[2 + r];
        std::string where = "row " + std::to_string(r + 1);
        if (row.size() != 20) {
            problems.push_back(where + " has " + std::to_string(row.size()) + " cells, not 20");
            // A row of the wrong length skips its cells, so neither ring nor count checks see
            // them.
            continue;
        }
        for (int c = 0; c < 20; c++) {
            char ch = row[c];
            std::string cell = where + " column " + std::to_string(c + 1);
            // Ring cells may only be 1..4; any other character there is reported as an opening.
            bool ring = r == 0 || r == 19 || c == 0 || c == 19;
            if (ring && !(ch >= '1' && ch <= '4'))
                problems.push_back(cell + ": the outer ring is open ('" + std::string(1, ch) + "')");
            if (ch == 'A')
                starts++;
            else if (ch == 'Z')
                doors++;
            else if (IsObject(ch)) {
                objects++;
                // Objects are counted in reading order, top row first and left to right within it,
                // so the boss must be the first such cell. afterBoss stays -1 without a boss,
                // which keeps the after-boss limit from applying.
                if (ch == 'M') {
                    if (objects != 1)
                        problems.push_back(cell + ": the boss is not the first object");
                    afterBoss = 0;
                } else if (afterBoss >= 0) {
                    afterBoss++;
                }
            } else if (!isdigit((unsigned char)ch)) {
                problems.push_back(cell + ": '" + std::string(1, ch) + "' is no stage cell");
            }
        }
    }
    if (starts != 1)
        problems.push_back(std::to_string(starts) + " starts 'A', not one");
    if (doors != 1)
        problems.push_back(std::to_string(doors) + " doors 'Z', not one");
    if (objects > 29)
        problems.push_back(std::to_string(objects) + " objects, more than 29");
    if (afterBoss > 9)
        problems.push_back(std::to_string(afterBoss) + " objects after the boss, more than 9");
    return problems;
}
