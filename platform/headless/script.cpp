// script.cpp -- reading a replay script: one step per line, "COUNT KEYS"
#include "platform/headless/headless.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

static int KeyBit(const std::string &token, uint64_t *bit)
{
    static const struct {
        const char *name;
        uint64_t bit;
    } names[] = {
        {"Left", HeldLeft}, {"Right", HeldRight}, {"Up", HeldUp}, {"Down", HeldDown},
        {"Z", HeldZ}, {"X", HeldX}, {"Q", HeldQ}, {"Esc", HeldEsc}, {"Space", HeldSpace},
        {"PadLeft", HeldPadLeft}, {"PadRight", HeldPadRight}, {"PadUp", HeldPadUp},
        {"PadDown", HeldPadDown}, {"Close", HeldClose},
        {"P", HeldP}, {"Tab", HeldTab}, {"Enter", HeldEnter}, {"KpEnter", HeldKeypadEnter},
        {"M", HeldM}, {"Minus", HeldMinus}, {"Plus", HeldPlus}, {"F11", HeldF11}, {"Alt", HeldAlt},
        {"KpMinus", HeldKeypadMinus}, {"KpPlus", HeldKeypadPlus},
    };
    for (const auto &n : names)
        if (token == n.name) {
            *bit = n.bit;
            return 0;
        }
    if (token.size() >= 4 && token.compare(0, 3, "Pad") == 0) {
        std::string number = token.substr(3);
        if (number.size() <= 2 && std::all_of(number.begin(), number.end(), ::isdigit)) {
            int k = atoi(number.c_str());
            if (k >= 1 && k <= 10 && number[0] != '0') {
                *bit = HeldPadButton1 << (k - 1);
                return 0;
            }
        }
    }
    return -1;
}

int ParseReplayScript(const std::string &text, std::vector<ScriptStep> &steps, std::string *error)
{
    steps.clear();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        lineNumber++;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string count, keys, extra;
        if (!(fields >> count))
            continue;   // blank or comment only
        auto fail = [&](const std::string &why) {
            if (error)
                *error = "script line " + std::to_string(lineNumber) + ": " + why;
            return -1;
        };
        if (!(fields >> keys))
            return fail("expected COUNT KEYS");
        if (fields >> extra)
            return fail("unexpected '" + extra + "'");
        if (count.empty() || count.size() > 9 || !std::all_of(count.begin(), count.end(), ::isdigit))
            return fail("bad count '" + count + "'");
        ScriptStep step{atol(count.c_str()), 0};
        if (keys.front() == '+' || keys.back() == '+' || keys.find("++") != std::string::npos)
            return fail("empty key in '" + keys + "'");
        if (keys != "-") {
            std::istringstream tokens(keys);
            std::string token;
            while (std::getline(tokens, token, '+')) {
                uint64_t bit;
                if (KeyBit(token, &bit) != 0)
                    return fail("unknown key '" + token + "'");
                step.keys |= bit;
            }
        }
        steps.push_back(step);
    }
    return 0;
}
