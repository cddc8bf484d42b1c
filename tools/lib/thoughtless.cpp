// thoughtless.cpp -- the family of strategies that need no thought, played on a stage
#include "tools/lib/thoughtless.h"

#include "platform/platform.h"
#include "tools/lib/inprocess_game.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>

namespace {

// Plays a fixed set of input strategies on one stage by driving the game's frame pass through
// StepPass, restoring a root snapshot before each so every strategy starts from the same world.
// Hold, HoldFor and FlipNow step passes with set inputs and add each pass's frames to a counter
// the caller owns. Note records the outcome in results. Run first plays the strategies that start
// at once. It then plays each waiting or walking prefix a single time in 0.25 s steps,
// snapshotting the world and frame count after each step, and resumes every delayed strategy from
// those saved states.
struct Thoughtless {
    int stage;
    int ms;
    // Cap on passes for one Hold or FlipNow, truncated from holdSeconds; for example, 12 s at 16
    // ms gives 750.
    long holdPasses;
    std::vector<Strategy> results;

    // Holds input until the clear, a miss, or holdPasses passes; frames counts on.
    bool Hold(int input, long *frames)
    {
        for (long n = 0; n < holdPasses; n++) {
            long f;
            int r = StepPass(input, &f);
            *frames += f;
            if (r != PassGoesOn)
                return r == PassCleared;
        }
        // The cap ran out with neither a clear nor a miss.
        return false;
    }

    // Holds input for `seconds` of frames; false when the stage ended (the outcome recorded).
    int HoldFor(int input, double seconds, long *frames)
    {
        // Seconds become whole passes, rounded up: 0.25 s at 16 ms is 15.625, which rounds up to
        // 16. The 1e-9 stops an exact 25.0 at 10 ms from rounding up to 26 through float error.
        long until = *frames + (long)std::ceil(seconds * 1000 / ms - 1e-9);
        while (*frames < until) {
            long f;
            int r = StepPass(input, &f);
            *frames += f;
            if (r != PassGoesOn)
                return r;
        }
        return PassGoesOn;
    }

    // Flips as soon as it can, holding input meanwhile.
    int FlipNow(int input, long *frames)
    {
        // With no charges, nothing is stepped, so the follow-up Hold starts from the unchanged
        // state.
        int charges = gravityCharges;
        if (charges <= 0)
            return PassGoesOn;
        // The loop stops when the charge count changes, meaning the flip has taken effect, or when
        // the cap is reached.
        for (long n = 0; gravityCharges == charges && n < holdPasses; n++) {
            long f;
            int r = StepPass(input | InputButton1, &f);
            *frames += f;
            if (r != PassGoesOn)
                return r;
        }
        return PassGoesOn;
    }

    void Note(const std::string &name, bool clears, long frames)
    {
        // Frames are kept only for clears; a failed strategy records 0.
        results.push_back({name, clears, clears ? frames : 0});
    }

    void Run(const WorldSnapshot &root, double maxDelay)
    {
        static const char *names[] = {"Left", "Right"};
        for (int d = 0; d < 2; d++) {
            int walk = d ? InputRight : InputLeft;
            long frames = 0;
            RestoreSnapshot(root);
            bool clears = Hold(walk, &frames);
            Note(std::string("hold ") + names[d], clears, frames);
            RestoreSnapshot(root), frames = 0;
            clears = Hold(walk | InputButton1, &frames);
            Note(std::string("hold ") + names[d] + "+Z", clears, frames);
            for (int e = 0; e < 2; e++) {
                int then = e ? InputRight : InputLeft;
                RestoreSnapshot(root), frames = 0;
                int r = FlipNow(0, &frames);
                // A miss during the flip gives false. A flip that neither clears nor ends the
                // stage goes on to the walk.
                bool clears = r == PassCleared || (r == PassGoesOn && Hold(then, &frames));
                if (d == 0)   // the flip is the same whichever way is named first
                    Note(std::string("flip, then ") + names[e], clears, frames);
            }
        }
        // Delayed strategies share their first part: play it once, save at every delay.
        std::vector<WorldSnapshot> waited, walked[2];
        std::vector<long> waitedFrames, walkedFrames[2];
        // The number of delays: 4.0 s gives 16. The 1e-9 keeps an exact quotient from flooring one
        // short.
        int steps = (int)std::floor(maxDelay / 0.25 + 1e-9);
        for (int kind = 0; kind < 3; kind++) {
            RestoreSnapshot(root);
            long frames = 0;
            // Kind 0 waits with no input; kinds 1 and 2 walk left and right.
            int input = kind == 0 ? 0 : kind == 1 ? InputLeft : InputRight;
            for (int k = 1; k <= steps; k++) {
                // If the stage ends during a prefix, the later delays are dropped, so the vectors
                // can hold fewer than steps entries.
                if (HoldFor(input, 0.25, &frames) != PassGoesOn)
                    break;
                WorldSnapshot s;
                TakeSnapshot(s);
                (kind == 0 ? waited : walked[kind - 1]).push_back(s);
                (kind == 0 ? waitedFrames : walkedFrames[kind - 1]).push_back(frames);
            }
        }
        char label[96];
        for (size_t k = 0; k < waited.size(); k++)
            for (int e = 0; e < 2; e++) {
                RestoreSnapshot(waited[k]);
                // Frames resume from the prefix's count, so the totals include the delay.
                long frames = waitedFrames[k];
                // Entry k was saved after k+1 steps, hence 0.25 * (k + 1).
                snprintf(label, sizeof label, "wait %.2f s, then %s", 0.25 * (k + 1), names[e]);
                bool clears = Hold(e ? InputRight : InputLeft, &frames);
                Note(label, clears, frames);
            }
        for (int d = 0; d < 2; d++)
            for (size_t k = 0; k < walked[d].size(); k++)
                for (int flip = 0; flip < 2; flip++)
                    for (int e = 0; e < 2; e++) {
                        if (!flip && e == d)
                            continue;   // the same way without a flip is "hold"
                        RestoreSnapshot(walked[d][k]);
                        long frames = walkedFrames[d][k];
                        int r = flip ? FlipNow(0, &frames) : PassGoesOn;
                        bool clears = r == PassCleared || (r == PassGoesOn && Hold(e ? InputRight : InputLeft, &frames));
                        snprintf(label, sizeof label, "%s %.2f s,%s then %s", names[d], 0.25 * (k + 1),
                                 flip ? " flip," : "", names[e]);
                        Note(label, clears, frames);
                    }
    }
};

}  // namespace

std::vector<Strategy> PlayThoughtless(int stage, int frameMs, double maxDelay, double holdSeconds)
{
    // Gives an empty list when the stage won't load or its first pass already ends the stage.
    if (LoadStageFresh(stage, frameMs) != 0 || StepPass(0) != PassGoesOn)
        return {};
    WorldSnapshot root;
    // The root is taken after that first pass, and every strategy restores it.
    TakeSnapshot(root);
    Thoughtless t{stage, frameMs, (long)(holdSeconds * 1000 / frameMs), {}};
    t.Run(root, maxDelay);
    return t.results;
}

