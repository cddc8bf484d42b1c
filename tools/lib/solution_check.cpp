// solution_check.cpp -- a solution script played at two frame times and with its judged steps shifted
#include "tools/lib/solution_check.h"

#include "tools/lib/inprocess_game.h"

#include <algorithm>

namespace {

// A step that ends where the player judges it: on a position, a time or a meter, not on an
// event like a key taken or a flip.
bool Judged(const ScriptStep &s)
{
    bool measure = false;
    for (const ScriptClause &c : s.until) {
        switch (c.variable) {
        case ScriptX: case ScriptY: case ScriptMeter: case ScriptTime:
        case ScriptObjectX: case ScriptObjectY: case ScriptObjectTimer:
            measure = true;
            break;
        case ScriptPlay:
            break;
        default:
            return false;
        }
    }
    return measure;
}

bool IsTimed(const ScriptStep &s)
{
    if (s.until.empty())
        return true;
    for (const ScriptClause &c : s.until)
        if (c.variable == ScriptTime)
            return true;
    return false;
}

}  // namespace

std::vector<CheckRun> CheckSolution(int stage, const std::vector<ScriptStep> &steps, bool everyStep)
{
    std::vector<CheckRun> runs;
    ScriptResult nominal;
    auto play = [&](const std::string &name, const std::vector<ScriptStep> &s, int ms) {
        ScriptResult r = PlayScript(s, stage, ms);
        bool ok = r.outcome == ScriptResult::Cleared && r.stage == stage;
        runs.push_back({name, ok, ok ? "" : DescribeScriptResult(r)});
        return r;
    };
    nominal = play("16 ms", steps, 16);
    play("7 ms", steps, 7);
    // Every step that ends on a position, a time or the meter (not one holding the flip), held
    // two frames longer and two frames shorter than it did: a player stops a walk or a wait
    // a little early or late.
    const uint64_t flipKeys = HeldUp | HeldZ | HeldPadUp | HeldPadButton1;
    for (size_t i = 0; everyStep && runs[0].cleared && i < steps.size() && i < nominal.stepEnds.size(); i++) {
        if (steps[i].until.empty() || (steps[i].keys & flipKeys) || !Judged(steps[i]))
            continue;
        long began = i == 0 ? 0 : nominal.stepEnds[i - 1];
        long lasted = nominal.stepEnds[i] - began;
        for (int shift : {2, -2}) {
            if (lasted + shift < 0)
                continue;
            std::vector<ScriptStep> shifted = steps;
            shifted[i] = ScriptStep{lasted + shift, steps[i].keys};
            std::string where = steps[i].line ? "line " + std::to_string(steps[i].line) : "step " + std::to_string(i + 1);
            play(where + " (" + FormatScriptStep(steps[i]) + ") held " + (shift > 0 ? "2 frames longer" : "2 frames shorter"),
                 shifted, 16);
        }
    }
    for (size_t i = 0; i < steps.size(); i++) {
        if (!IsTimed(steps[i]))
            continue;
        for (int shift : {2, -2}) {
            std::vector<ScriptStep> shifted = steps;
            ScriptStep &s = shifted[i];
            if (s.until.empty()) {
                if (s.count == 0 && shift < 0)
                    continue;
                s.count = std::max(0L, s.count + shift);
            } else {
                for (ScriptClause &c : s.until)
                    if (c.variable == ScriptTime)
                        c.value += shift * 0.016;
            }
            std::string where = steps[i].line ? "line " + std::to_string(steps[i].line) : "step " + std::to_string(i + 1);
            play(where + " (" + FormatScriptStep(steps[i]) + ") " +
                     (shift > 0 ? "+2" : "-2") + " frames",
                 shifted, 16);
        }
    }
    return runs;
}
