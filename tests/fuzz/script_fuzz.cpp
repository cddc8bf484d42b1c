// script_fuzz.cpp -- fuzz target: a replay script as vortane-replay parses it
//
// A script is accepted or refused with one printable line naming the line at fault; an
// accepted one, written back step by step, parses again to the very same steps.
#include "fuzz.h"

#include "platform/headless/headless.h"

#include <string>
#include <vector>

static bool SameSteps(const std::vector<ScriptStep> &a, const std::vector<ScriptStep> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (FormatScriptStep(a[i]) != FormatScriptStep(b[i]) || a[i].keys != b[i].keys ||
            a[i].count != b[i].count || a[i].maxFrames != b[i].maxFrames)
            return false;
    return true;
}

FUZZ_TARGET
{
    std::string text((const char *)data, size);
    std::vector<ScriptStep> steps;
    std::string error;
    ScriptSettings settings;
    if (ParseReplayScript(text, steps, &error, &settings) != 0) {
        if (error.compare(0, 12, "script line ") != 0)
            FuzzFinding("a refusal that does not name the line");
        for (unsigned char c : error)
            if (c < 32 || c == 127)
                FuzzFinding("a refusal that prints a raw control byte");
        return 0;
    }
    if (settings.stage != 0 && (settings.stage < 1 || settings.stage > 50))
        FuzzFinding("a stage outside 1..50 was accepted");
    std::string again;
    for (const ScriptStep &step : steps)
        again += FormatScriptStep(step) + "\n";
    std::vector<ScriptStep> reread;
    if (ParseReplayScript(again, reread, &error) != 0)
        FuzzFinding("a script written back from accepted steps was refused");
    if (!SameSteps(steps, reread))
        FuzzFinding("a script written back parsed to other steps");
    return 0;
}
