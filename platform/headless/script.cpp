// script.cpp -- reading a replay script: "@" settings, "COUNT KEYS" steps and "KEYS until COND" steps
#include "platform/headless/headless.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

static const struct {
    const char *name;
    uint64_t bit;
} keyNames[] = {
    {"Left", HeldLeft}, {"Right", HeldRight}, {"Up", HeldUp}, {"Down", HeldDown},
    {"Z", HeldZ}, {"X", HeldX}, {"Q", HeldQ}, {"Esc", HeldEsc}, {"Space", HeldSpace},
    {"PadLeft", HeldPadLeft}, {"PadRight", HeldPadRight}, {"PadUp", HeldPadUp},
    {"PadDown", HeldPadDown}, {"Close", HeldClose},
    {"P", HeldP}, {"Tab", HeldTab}, {"Enter", HeldEnter}, {"KpEnter", HeldKeypadEnter},
    {"M", HeldM}, {"Minus", HeldMinus}, {"Plus", HeldPlus}, {"F11", HeldF11}, {"Alt", HeldAlt},
    {"KpMinus", HeldKeypadMinus}, {"KpPlus", HeldKeypadPlus}, {"F1", HeldF1}, {"T", HeldT},
};

static const struct {
    const char *name;
    int variable;
} worldNames[] = {
    {"x", ScriptX}, {"y", ScriptY}, {"keys", ScriptKeys}, {"charges", ScriptCharges},
    {"meter", ScriptMeter}, {"sign", ScriptSign}, {"ultimate", ScriptUltimate}, {"stage", ScriptStage},
    {"standing", ScriptStanding}, {"play", ScriptPlay}, {"t", ScriptTime}, {"resting", ScriptResting},
};

static const struct {
    const char *name;
    int variable;
} objectNames[] = {
    {"x", ScriptObjectX}, {"y", ScriptObjectY}, {"live", ScriptObjectLive},
    {"dir", ScriptObjectDir}, {"key", ScriptObjectKey}, {"kind", ScriptObjectKind},
};

// Longest first, so ">=" is not read as ">".
static const struct {
    const char *text;
    int compare;
} compareNames[] = {
    {">=", CompareGreaterEqual}, {"<=", CompareLessEqual}, {"==", CompareEqual}, {"!=", CompareNotEqual},
    {">", CompareGreater}, {"<", CompareLess},
};

constexpr long LastScriptStage = 50;   // the game's last stage: no stage file beyond it

static bool AllDigits(const std::string &s)
{
    // An empty string does not count as all digits, so callers that test with this also reject a
    // missing number.
    return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

// Case-sensitive exact match against keyNames first, so "PadLeft" never reaches the Pad-button
// branch. Otherwise "PadN" takes N from 1 to 10 with no leading zero: "Pad3" gives HeldPadButton1
// << 2, bit 18, while "Pad0", "Pad01", "Pad11" and a bare "Pad" return -1.
static int KeyBit(const std::string &token, uint64_t *bit)
{
    for (const auto &n : keyNames)
        if (token == n.name) {
            *bit = n.bit;
            return 0;
        }
    if (token.size() >= 4 && token.compare(0, 3, "Pad") == 0) {
        std::string number = token.substr(3);
        if (number.size() <= 2 && AllDigits(number)) {
            int k = atoi(number.c_str());
            if (k >= 1 && k <= 10 && number[0] != '0') {
                *bit = HeldPadButton1 << (k - 1);
                return 0;
            }
        }
    }
    return -1;
}

// Keys are names joined by '+', or "-" for none. The same key twice only sets its bit once.
// "Right+Z" gives HeldRight | HeldZ.
static int ParseKeys(const std::string &keys, uint64_t *bits, std::string *why)
{
    *bits = 0;
    if (keys == "-")
        return 0;
    // getline would drop a trailing empty piece and front() needs a non-empty string. The caller's
    // fields come from whitespace splitting and are never empty, and empty pieces are caught here
    // before splitting.
    if (keys.front() == '+' || keys.back() == '+' || keys.find("++") != std::string::npos) {
        *why = "empty key in '" + keys + "'";
        return -1;
    }
    std::istringstream tokens(keys);
    std::string token;
    while (std::getline(tokens, token, '+')) {
        uint64_t bit;
        if (KeyBit(token, &bit) != 0) {
            *why = "unknown key '" + token + "'";
            return -1;
        }
        *bits |= bit;
    }
    return 0;
}

// At most 24 characters, and strtod must consume all of them. The character set rejects hex
// ("0x"), exponents ('e') and "inf"/"nan". Text like "1.2.3" or a lone "-" fails the *end test.
static int ParseNumber(const std::string &text, double *value)
{
    if (text.empty() || text.size() > 24)
        return -1;
    char *end;
    errno = 0;
    double v = strtod(text.c_str(), &end);
    // Plain decimals only: no hex, no exponents, no inf or nan.
    if (*end || errno || !std::isfinite(v) || text.find_first_not_of("+-.0123456789") != std::string::npos)
        return -1;
    *value = v;
    return 0;
}

// One clause: [!]NAME, or NAME OP NUMBER; NAME is a world name or oN.FIELD.
static int ParseClause(const std::string &text, ScriptClause *clause, std::string *why)
{
    *clause = ScriptClause{0, 0, CompareTrue, 0, false};
    std::string rest = text;
    if (!rest.empty() && rest[0] == '!') {
        clause->negated = true;
        rest.erase(0, 1);
    }
    // '!' is in the set so that "x!=3" splits at its operator. With no operator the clause stays
    // CompareTrue, and a leading '!' was already taken off above, so "!standing" is a negated bare
    // name.
    size_t opAt = rest.find_first_of("<>=!");
    std::string name = rest.substr(0, opAt);
    if (opAt != std::string::npos) {
        std::string tail = rest.substr(opAt);
        bool found = false;
        for (const auto &c : compareNames)
            if (tail.compare(0, strlen(c.text), c.text) == 0) {
                clause->compare = c.compare;
                if (ParseNumber(tail.substr(strlen(c.text)), &clause->value) != 0) {
                    *why = "bad number in '" + text + "'";
                    return -1;
                }
                found = true;
                break;
            }
        if (!found) {
            *why = "bad comparison in '" + text + "'";
            return -1;
        }
    }
    bool known = false;
    // An object name is 'o', a slot of one or two digits below 30, a dot and a field of
    // objectNames: "o12.live" reads slot 12. "o30.x", "o5" (no field) and "o1.z" fall through to
    // the unknown-condition error.
    if (name.size() >= 4 && name[0] == 'o' && isdigit((unsigned char)name[1])) {
        size_t dot = name.find('.');
        std::string slot = name.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
        std::string field = dot == std::string::npos ? "" : name.substr(dot + 1);
        if (AllDigits(slot) && slot.size() <= 2 && atoi(slot.c_str()) < 30)
            for (const auto &n : objectNames)
                if (field == n.name) {
                    clause->variable = n.variable;
                    clause->slot = atoi(slot.c_str());
                    known = true;
                }
    } else {
        for (const auto &n : worldNames)
            if (name == n.name) {
                clause->variable = n.variable;
                known = true;
            }
    }
    if (!known) {
        *why = "unknown condition '" + name + "' in '" + text + "'";
        return -1;
    }
    return 0;
}

// Clauses are split at '&'. getline yields no piece after a final '&', so that case is checked
// after the loop. A leading or doubled '&' shows up as an empty part inside it.
static int ParseCondition(const std::string &text, std::vector<ScriptClause> &clauses, std::string *why)
{
    clauses.clear();
    if (text.empty()) {
        *why = "expected a condition after 'until'";
        return -1;
    }
    std::string part;
    std::istringstream parts(text);
    while (std::getline(parts, part, '&')) {
        ScriptClause clause;
        if (part.empty()) {
            *why = "empty clause in '" + text + "'";
            return -1;
        }
        if (ParseClause(part, &clause, why) != 0)
            return -1;
        clauses.push_back(clause);
    }
    if (text.back() == '&') {
        *why = "empty clause in '" + text + "'";
        return -1;
    }
    return 0;
}

// Returns -1 on any failure, so this works only for ranges with low of at least 0, which every
// caller uses. Ten digits at most keeps atol's input short before the range test.
static long BoundedNumber(const std::string &text, long low, long high)
{
    if (!AllDigits(text) || text.size() > 10)
        return -1;
    long v = atol(text.c_str());
    return v < low || v > high ? -1 : v;
}

// fields[0] starts with '@' and fields is non-empty. A setting given twice simply takes the last
// value.
static int ParseSetting(const std::vector<std::string> &fields, ScriptSettings *out, std::string *why)
{
    const std::string &name = fields[0];
    if (name == "@pad") {
        if (fields.size() != 1) {
            *why = "'@pad' takes no value";
            return -1;
        }
        out->pad = 1;
        return 0;
    }
    if (name == "@game-keys") {
        if (fields.size() != 1) {
            *why = "'@game-keys' takes no value";
            return -1;
        }
        out->gameKeys = true;
        return 0;
    }
    if (name == "@chance") {
        // The generator's whole state: up to 20 digits, below 2^64.
        const std::string digits = fields.size() == 2 ? fields[1] : "";
        errno = 0;
        // strtoull runs only on up to 20 digits. A 20-digit value of 2^64 or more sets errno to
        // ERANGE, which the next test turns into an error.
        unsigned long long v = AllDigits(digits) && digits.size() <= 20 ? strtoull(digits.c_str(), nullptr, 10) : 0;
        if (!AllDigits(digits) || digits.size() > 20 || errno) {
            *why = "'@chance' wants one number below 2^64";
            return -1;
        }
        out->haveChance = true;
        out->chance = v;
        return 0;
    }
    // Each setting's allowed range; BoundedNumber's -1 marks a missing, extra or out-of-range
    // value.
    static const struct {
        const char *name;
        long low, high;
    } numbered[] = {{"@frame-ms", 1, 1000}, {"@seed", 0, 0x7fffffffL}, {"@stage", 1, LastScriptStage},
                    {"@clear-ms", 0, 2000000000L}, {"@ending-ms", 0, 2000000000L}};
    for (const auto &n : numbered) {
        if (name != n.name)
            continue;
        long v = fields.size() == 2 ? BoundedNumber(fields[1], n.low, n.high) : -1;
        if (v < 0) {
            *why = "'" + name + "' wants one number from " + std::to_string(n.low) + " to " +
                   std::to_string(n.high);
            return -1;
        }
        if (name == "@frame-ms")
            out->frameMs = (int)v;
        else if (name == "@seed")
            out->seed = v;
        else if (name == "@clear-ms")
            out->clearMs = v;
        else if (name == "@ending-ms")
            out->endingMs = v;
        else
            out->stage = (int)v;
        return 0;
    }
    *why = "unknown setting '" + name + "'";
    return -1;
}

int ParseReplayScript(const std::string &text, std::vector<ScriptStep> &steps, std::string *error,
                      ScriptSettings *settings)
{
    // Settings are gathered in a local copy and written out only on success, so a failed parse
    // leaves *settings as it was. steps may hold the steps read before the failing line.
    steps.clear();
    ScriptSettings read;
    std::string line;
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        // A line ends at LF, CR LF or a lone CR, as editors on any system may leave it.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        line = text.substr(at, end - at);
        // "a\r\nb" ends the first line at the '\r' and skips two bytes; a lone '\r' or '\n' skips
        // one. A final newline leaves at equal to text.size(), so no extra empty line is counted.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        lineNumber++;
        // '#' starts a comment anywhere on a line, even after a step.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream tokens(line);
        std::vector<std::string> fields;
        for (std::string f; tokens >> f;)
            fields.push_back(f);
        if (fields.empty())
            continue;   // blank or comment only
        std::string why;
        // Every message carries the line number and has control bytes escaped; error may be null,
        // and the parse still fails.
        auto fail = [&](const std::string &reason) {
            if (error)
                *error = "script line " + std::to_string(lineNumber) + ": " + EscapeControlBytes(reason);
            return -1;
        };
        // Tested before the general '@' branch, since ParseSetting would call this line unknown. A
        // malformed value leaves speed at 0, which fails the test below.
        if (fields[0] == "@speed") {
            // Not a setting of the whole run but a step: the speed changes where it stands.
            ScriptStep step{0, 0};
            step.line = lineNumber;
            step.speed = fields.size() == 2 && AllDigits(fields[1]) && fields[1].size() <= 3 ? atoi(fields[1].c_str()) : 0;
            if (step.speed != 100 && step.speed != 90 && step.speed != 80 && step.speed != 70 && step.speed != 60)
                return fail("'@speed' wants one of 100, 90, 80, 70 or 60");
            steps.push_back(step);
            continue;
        }
        if (fields[0][0] == '@') {
            if (ParseSetting(fields, &read, &why) != 0)
                return fail(why);
            continue;
        }
        // The limit defaults to DefaultStepLimit unless a "max" clause replaces it.
        if (fields.size() >= 2 && fields[1] == "until") {
            ScriptStep step{0, 0};
            step.line = lineNumber;
            step.maxFrames = DefaultStepLimit;
            if (ParseKeys(fields[0], &step.keys, &why) != 0)
                return fail(why);
            // The condition may be written with spaces around '&': everything up to "max".
            std::string condition;
            size_t i = 2;
            for (; i < fields.size() && fields[i] != "max"; i++)
                condition += fields[i];
            if (i < fields.size()) {
                // "max" must be followed by exactly one number and end the line; "max 5 6" or a
                // bare "max" fail.
                if (i + 2 != fields.size() || (step.maxFrames = BoundedNumber(fields[i + 1], 1, 100000000L)) < 0)
                    return fail("'max' wants one number of frames from 1 to 100000000");
            }
            if (ParseCondition(condition, step.until, &why) != 0)
                return fail(why);
            steps.push_back(step);
            continue;
        }
        if (fields.size() < 2)
            return fail("expected COUNT KEYS or KEYS until COND");
        if (fields.size() > 2)
            return fail("unexpected '" + fields[2] + "'");
        const std::string &count = fields[0];
        // Nine digits at most, so atol's result fits in a long. A count of 0 is accepted, as a
        // step of no frames.
        if (count.size() > 9 || !AllDigits(count))
            return fail("bad count '" + count + "'");
        ScriptStep step{atol(count.c_str()), 0};
        step.line = lineNumber;
        if (ParseKeys(fields[1], &step.keys, &why) != 0)
            return fail(why);
        steps.push_back(step);
    }
    if (settings)
        *settings = read;
    return 0;
}

// An empty script and one of only "@speed" steps (count 0, no condition) both answer 1.
int ScriptPlaysNothing(const std::vector<ScriptStep> &steps)
{
    for (const ScriptStep &step : steps)
        if (!step.until.empty() || step.count > 0)
            return 0;
    return 1;
}

// Only bytes below 32 and 127 change, a tab becoming "\x09". Backslashes and bytes of 128 and up
// are kept. The output holds no control bytes, so a second pass copies it unchanged.
std::string EscapeControlBytes(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 32 || c == 127) {
            char code[8];
            snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out.push_back((char)c);
        }
    }
    return out;
}

// The inverse of ParseKeys, in keyNames order and not the order written: HeldZ | HeldRight gives
// "Right+Z". Pad buttons follow the named keys. Bits that no name or Pad button covers are left
// out.
static std::string KeysText(uint64_t keys)
{
    if (keys == 0)
        return "-";
    std::string text;
    auto add = [&](const char *name, int number) {
        if (!text.empty())
            text.push_back('+');
        text.append(name);
        if (number > 0)
            text.append(std::to_string(number));
    };
    for (const auto &n : keyNames)
        if (keys & n.bit)
            add(n.name, 0);
    for (int k = 0; k < 10; k++)
        if (keys & (HeldPadButton1 << k))
            add("Pad", k + 1);
    return text;
}

// "%.6g" keeps six significant digits, so 12.3456789 is written "12.3457". When it falls back to
// an exponent, the fixed form is trimmed instead. 1000000 becomes "1000000.0000000000", then
// "1000000." and finally "1000000". 0.00001 becomes "0.00001", and anything below 1e-10 becomes
// "0".
static std::string NumberText(double v)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%.6g", v);
    // The reader takes no exponents: a number too large or small for six digits is written out.
    if (strchr(buffer, 'e')) {
        snprintf(buffer, sizeof buffer, "%.10f", v);
        char *end = buffer + strlen(buffer);
        while (end > buffer && end[-1] == '0')
            *--end = 0;
        if (end > buffer && end[-1] == '.')
            end[-1] = 0;
    }
    return buffer;
}

// Writes a step in the three forms ParseReplayScript reads: an "@speed" line, "COUNT KEYS", or
// "KEYS until COND", with clauses joined by " & ", which the reader accepts.
std::string FormatScriptStep(const ScriptStep &step)
{
    if (step.speed)
        return "@speed " + std::to_string(step.speed);
    if (step.until.empty())
        return std::to_string(step.count) + " " + KeysText(step.keys);
    std::string text = KeysText(step.keys);
    text.append(" until ");
    for (size_t i = 0; i < step.until.size(); i++) {
        const ScriptClause &c = step.until[i];
        if (i)
            text += " & ";
        if (c.negated)
            text += "!";
        // Relies on the object variables lying together from ScriptObjectX to ScriptObjectKind in
        // ScriptVariable.
        bool isObject = c.variable >= ScriptObjectX && c.variable <= ScriptObjectKind;
        if (isObject) {
            text.push_back('o');
            text.append(std::to_string(c.slot));
            text.push_back('.');
            for (const auto &n : objectNames)
                if (n.variable == c.variable)
                    text += n.name;
        } else {
            for (const auto &n : worldNames)
                if (n.variable == c.variable)
                    text += n.name;
        }
        // CompareTrue has no entry in compareNames, so a bare clause gets no operator and no
        // number.
        for (const auto &n : compareNames)
            if (n.compare == c.compare)
                text.append(n.text).append(NumberText(c.value));
    }
    // A limit equal to DefaultStepLimit is left out, since the reader supplies it when "max" is
    // missing.
    if (step.maxFrames != DefaultStepLimit)
        text.append(" max ").append(std::to_string(step.maxFrames));
    return text;
}
