// solve_actions.cpp -- the solver's actions: their script steps, and playing each from a state
#include "tools/lib/solve_actions.h"

#include "game/rungame.h"
#include "platform/platform.h"
#include "tools/lib/inprocess_game.h"
#include "tools/lib/script_conditions.h"
#include "world/world.h"

#include <cmath>

namespace {

ScriptClause Clause(int variable, int compare, double value, bool negated = false, int slot = 0)
{
    return ScriptClause{variable, slot, compare, value, negated};
}

const ScriptClause playClause = Clause(ScriptPlay, CompareTrue, 0);

ScriptStep Step(uint64_t keys, std::vector<ScriptClause> until)
{
    ScriptStep s{0, keys};
    s.until = std::move(until);
    s.maxFrames = DefaultStepLimit;
    return s;
}

uint64_t WalkKeys(int dir) { return dir > 0 ? HeldRight : HeldLeft; }

}  // namespace

const double bossPhaseEnds[9] = {2.5, 3, 4, 4.5, 5, 6, 8, 9, 10};

ScriptStep FirstPlayStep() { return Step(0, {playClause}); }

std::vector<ScriptStep> StepsOf(const Action &a)
{
    const ScriptStep landing = Step(0, {Clause(ScriptResting, CompareTrue, 0), playClause});
    switch (a.kind) {
    case WalkTo:
    case WalkWall:
        return {Step(WalkKeys(a.dir),
                     {Clause(ScriptX, a.dir > 0 ? CompareGreaterEqual : CompareLessEqual, a.value), playClause})};
    case WalkKey:
        return {Step(WalkKeys(a.dir), {Clause(ScriptKeys, CompareGreaterEqual, a.value), playClause})};
    case WalkOff:
        return {Step(WalkKeys(a.dir), {Clause(ScriptResting, CompareTrue, 0, true), playClause}), landing};
    case Flip:
        return {Step(HeldZ, {Clause(ScriptCharges, CompareEqual, a.value), playClause}), landing};
    case Wait:
        return {Step(0, {Clause(ScriptTime, CompareGreaterEqual, a.value), playClause})};
    case Land:
        return {landing};
    case BossWait:
        // The clock goes back to 0 once past 10, so the restart is waited for as a small clock.
        if (a.value >= 10)
            return {Step(0, {Clause(ScriptObjectTimer, CompareLess, 1, false, 1), playClause})};
        return {Step(0, {Clause(ScriptObjectTimer, CompareGreater, a.value, false, 1), playClause})};
    }
    return {};
}

const char *KindName(const Action &a)
{
    switch (a.kind) {
    case Flip: return "flip";
    case Wait:
    case BossWait: return "wait";
    case Land: return "fall";
    default: return a.dir > 0 ? "right" : "left";
    }
}

namespace {

class Expander {
  public:
    Expander(int ms, double grain, SuccessorFilter *filter, BossWaits bossWaits)
        : ms(ms), grain(grain), passLimit(15000 / ms), filter(filter), bossWaits(bossWaits) {}

    std::vector<Successor> Expand(const WorldSnapshot &from)
    {
        RestoreSnapshot(from);
        if (!PlayerResting()) {
            long frames = 0;
            int r = RunUntilStanding(&frames);
            Add({Land, 0, 0}, r, 0, frames);
            return std::move(out);
        }
        for (int dir : {1, -1}) {
            RestoreSnapshot(from);
            Sweep(dir);
        }
        if (gravityCharges > 0) {
            RestoreSnapshot(from);
            FlipOnce(gravityCharges - 1);
        }
        const bool boss = objectTable[1].kind == KindBoss && IsLive(objectTable[1]);
        // Both sets of waits hold nothing from the same world: one run of passes plays the
        // fixed waits' two seconds and the phase waits' up to ten, instead of two runs.
        RestoreSnapshot(from);
        AllWaits(!boss || bossWaits != BossWaitsPhase, boss && bossWaits != BossWaitsFixed);
        return std::move(out);
    }

  private:
    int ms;
    double grain;
    long passLimit;
    SuccessorFilter *filter;
    BossWaits bossWaits;
    std::vector<Successor> out;

    void Add(Action a, int outcome, int step, long frames)
    {
        if (outcome == PassMissed)
            return;
        Successor s{a, outcome == PassCleared, step, frames, nullptr};
        if (!s.cleared) {
            if (filter && (s.stateId = filter->Wanted(a, frames)) < 0)
                return;
            s.world = std::make_unique<WorldSnapshot>();
            TakeSnapshot(*s.world);
        }
        out.push_back(std::move(s));
    }

    // Passes with nothing held until the player stands: PassGoesOn, or how it ended.
    int RunUntilStanding(long *frames)
    {
        for (long n = 0; !PlayerResting(); n++) {
            long f;
            int r = StepPass(0, &f);
            *frames += f;
            if (r != PassGoesOn || n > passLimit)
                return r != PassGoesOn ? r : PassMissed;
        }
        return PassGoesOn;
    }

    void Sweep(int dir)
    {
        const int input = dir > 0 ? InputRight : InputLeft;
        double x = objectTable[0].x;
        double q = dir > 0 ? std::floor(x / grain) * grain + grain : std::ceil(x / grain) * grain - grain;
        int keys = keysCollected;
        bool wasStanding = true;
        long frames = 0;
        std::vector<double> xs{x};
        WorldSnapshot before;
        for (long n = 0; n < passLimit; n++) {
            TakeSnapshot(before);
            long f;
            int r = StepPass(input, &f);
            frames += f;
            if (r == PassMissed)
                return;
            if (r == PassCleared) {
                Add({WalkTo, (int8_t)dir, q}, r, 0, frames);
                return;
            }
            x = objectTable[0].x;
            xs.push_back(x);
            bool standing = PlayerResting();
            if (keysCollected > keys) {
                keys = keysCollected;
                Add({WalkKey, (int8_t)dir, (double)keys}, r, 0, frames);
            }
            if (wasStanding && !standing) {
                WorldSnapshot edge;
                TakeSnapshot(edge);
                long landing = frames;
                int l = RunUntilStanding(&landing);
                Add({WalkOff, (int8_t)dir, 0}, l, 1, landing);
                RestoreSnapshot(edge);
            }
            while (dir > 0 ? x >= q : x <= q) {
                Add({WalkTo, (int8_t)dir, q}, r, 0, frames);
                q += dir * grain;
            }
            if (standing && wasStanding && x == xs[xs.size() - 2]) {
                // Stopped by a wall one pass ago: end the walk where the wall stopped him,
                // if the threshold just short of it is first reached there.
                double wall = std::floor(x * 1000 + (dir > 0 ? -1 : 1)) / 1000;
                size_t first = 0;
                while (first < xs.size() && !(dir > 0 ? xs[first] >= wall : xs[first] <= wall))
                    first++;
                if (first == xs.size() - 2 && first > 0) {
                    RestoreSnapshot(before);
                    Add({WalkWall, (int8_t)dir, wall}, PassGoesOn, 0, frames - f);
                }
                return;
            }
            wasStanding = standing;
        }
    }

    void FlipOnce(int chargesAfter)
    {
        long frames = 0;
        for (long n = 0; gravityCharges != chargesAfter; n++) {
            long f;
            int r = StepPass(InputButton1, &f);
            frames += f;
            if (r == PassCleared)
                return Add({Flip, 0, (double)chargesAfter}, r, 0, frames);
            if (r != PassGoesOn || n > passLimit)
                return;
        }
        int r = RunUntilStanding(&frames);
        Add({Flip, 0, (double)chargesAfter}, r, 1, frames);
    }

    // The waits with nothing held, from the world as it is: the fixed ones (a quarter, a
    // half, one and two seconds) when `fixed`, and when `phase` the boss's: until its clock
    // passes each boundary of its cycle still ahead, through its restart, one action each,
    // however long, so the search reaches the boss's blow or summons as cheaply as the next
    // quarter second. As the steps read them: `t>=S`; `o1.timer>B`, or `o1.timer<1` for
    // the restart. A clear ends every wait still going on, a miss too.
    void AllWaits(bool fixed, bool phase)
    {
        static const double delays[] = {0.25, 0.5, 1.0, 2.0};
        size_t nextDelay = 0;
        const StageObject &boss = objectTable[1];
        size_t nextPhase = 0;
        while (phase && nextPhase < std::size(bossPhaseEnds) && boss.timer > bossPhaseEnds[nextPhase])
            nextPhase++;
        phase = phase && nextPhase < std::size(bossPhaseEnds);
        // Under 1 the restart's step would end at once.
        const bool restartReadable = phase && boss.timer >= 1;
        long frames = 0;
        for (long n = 0; fixed || phase; n++) {
            const double before = boss.timer;
            long f;
            int r = StepPass(0, &f);
            frames += f;
            if (r == PassCleared) {
                if (fixed)
                    Add({Wait, 0, delays[nextDelay]}, r, 0, frames);
                if (phase)
                    Add({BossWait, 0, bossPhaseEnds[nextPhase]}, r, 0, frames);
                return;
            }
            if (r != PassGoesOn)
                return;
            // As the script's t reads it: presented frames times the frame time.
            while (fixed && nextDelay < std::size(delays) && frames * ms * 0.001 >= delays[nextDelay])
                Add({Wait, 0, delays[nextDelay++]}, r, 0, frames);
            fixed = fixed && nextDelay < std::size(delays);
            if (!phase)
                continue;
            if (!IsLive(boss)) {
                phase = false;
                continue;
            }
            if (boss.timer < before) {
                // Past 10 the clock restarts: every boundary before it is passed at once,
                // and only the restart is a wait of its own.
                if (restartReadable && boss.timer < 1)
                    Add({BossWait, 0, 10}, r, 0, frames);
                phase = false;
                continue;
            }
            while (nextPhase < std::size(bossPhaseEnds) - 1 && boss.timer > bossPhaseEnds[nextPhase])
                Add({BossWait, 0, bossPhaseEnds[nextPhase++]}, r, 0, frames);
            phase = nextPhase < std::size(bossPhaseEnds) && n + 1 < passLimit;
        }
    }
};

}  // namespace

std::vector<Successor> Successors(const WorldSnapshot &from, int frameMs, double grain, SuccessorFilter *filter,
                                  BossWaits bossWaits)
{
    Expander e(frameMs, grain, filter, bossWaits);
    return e.Expand(from);
}
