// random_play.cpp -- a stage played by chance: seeded random walks, waits and flips
#include "tools/lib/random_play.h"

#include "platform/platform.h"
#include "tools/lib/inprocess_game.h"

namespace {

struct Draws {
    unsigned long long state;
    uint64_t Next()
    {
        // splitmix64: every seed, zero too, gives a full-length sequence.
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
};

struct Choice {
    int input;
    uint64_t keys;                  // the same, as a script holds it
};

// Walks and waits weigh twice what each flip does: a player by chance tries the flip key
// now and then, not all the time.
const Choice choices[] = {
    {InputLeft, HeldLeft},   {InputLeft, HeldLeft},   {InputRight, HeldRight}, {InputRight, HeldRight},
    {0, 0},                  {0, 0},                  {InputButton1, HeldZ},   {InputLeft | InputButton1, HeldLeft | HeldZ},
    {InputRight | InputButton1, HeldRight | HeldZ},
};

}  // namespace

RandomPlayResult PlayRandomly(int stage, int tries, long frameCap, unsigned long long seed)
{
    RandomPlayResult result;
    for (int t = 0; t < tries; t++) {
        if (LoadStageFresh(stage, 16) != 0)
            return result;
        result.tries++;
        Draws draws{seed * 0x100000001b3ull ^ (unsigned long long)stage << 32 ^ (unsigned long long)t};
        std::vector<ScriptStep> keys;
        long frames = 0;
        int outcome = PassGoesOn;
        // The first pass with nothing held, as every solution's "- until play".
        outcome = StepPass(0);
        while (outcome == PassGoesOn && frames < frameCap) {
            uint64_t roll = draws.Next();
            const Choice &c = choices[roll % std::size(choices)];
            long passes = 4 + (long)((roll >> 16) % 57);
            long held = 0;
            for (long n = 0; n < passes && outcome == PassGoesOn && frames < frameCap; n++) {
                long f = 0;
                outcome = StepPass(c.input, &f);
                held += f;
                frames += f;
            }
            keys.push_back(ScriptStep{held, c.keys});
        }
        if (outcome == PassCleared) {
            // The clearing pass presents nothing before the clear: the last keys are held
            // into it, as a solution's last step is.
            keys.back().until = {ScriptClause{ScriptStage, 0, CompareNotEqual, (double)stage, false}};
            keys.back().maxFrames = DefaultStepLimit;
            if (result.clears++ == 0) {
                result.firstClear = t;
                result.firstClearFrames = frames;
                result.firstClearKeys = keys;
            }
        }
    }
    return result;
}
