// solve_search.cpp -- searching a stage's player actions for a clear, with a table of states already seen
//
// A decision comes at the end of a frame pass. The actions are those a player has: walk
// left or right up to the next multiple of the grain (or until a key is taken, the ground
// ends, a wall stops him), flip, wait a quarter, half, one or two seconds, and fall until
// standing. Each action is a few script steps that end on the frame pass's own present
// ("& play"), so the script printed replays exactly what the search played.
#include "tools/lib/solve_search.h"

#include "game/rungame.h"
#include "platform/platform.h"
#include "tools/lib/solve_engine.h"
#include "tools/lib/solve_world.h"
#include "world/world.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstring>
#include <memory>
#include <queue>
#include <unordered_map>

namespace {

enum ActionKind : uint8_t { WalkTo, WalkKey, WalkOff, WalkWall, Flip, Wait, Land };

struct Action {
    ActionKind kind;
    int8_t dir;                     // walks: +1 right, -1 left
    double value;                   // WalkTo/WalkWall: x; WalkKey: keys; Flip: charges after; Wait: seconds
};

ScriptClause Clause(int variable, int compare, double value, bool negated = false)
{
    return ScriptClause{variable, 0, compare, value, negated};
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
    }
    return {};
}

// ---- the state table's key: positions quantised, counters, objects, tiles ----
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Add(int64_t v)
    {
        h ^= (uint64_t)v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
};

int64_t Quantum(double v, double per) { return (int64_t)std::llround(v * per); }

uint64_t StateKey()
{
    Hasher k;
    const StageObject &p = objectTable[0];
    k.Add(Quantum(p.x, 8));
    k.Add(Quantum(p.y, 4));
    k.Add(gravitySign);
    k.Add(gravityCharges);
    k.Add(keysCollected);
    k.Add(powerMeter > 99.0 ? 100 : (int)(powerMeter / 20));
    k.Add((int)std::ceil(ultimateTime / 12.5));
    for (int column = StageFirst; column <= StageLast; column++)
        for (int row = StageFirst; row <= StageLast; row++)
            k.Add(TileAt(column, row));
    for (int i = 1; i < SlotCount; i++) {
        const StageObject &o = objectTable[i];
        if (i == SlotCount - 1 && objectTable[1].kind == KindBoss) {
            k.Add(o.kind);   // the boss's memory: its phase and mark
            k.Add(Quantum(o.x, 1));
            k.Add(Quantum(o.y, 1));
            continue;
        }
        if (o.state == StateEmpty || i >= objectCount) {
            k.Add(0);
            continue;
        }
        k.Add(o.kind);
        k.Add(o.state);
        k.Add(o.carriesKey);
        k.Add(o.dir);
        k.Add(Quantum(o.x, 4));
        k.Add(Quantum(o.y, 4));
        if (o.kind == KindBoss || o.state == StateDying)
            k.Add(Quantum(o.timer, 4));
    }
    if (objectTable[1].kind == KindBoss)
        k.Add((int64_t)HeadlessRandomState());
    return k.h;
}

// ---- one node's successors ----
struct Successor {
    Action action;
    bool cleared;
    int clearStep;                  // which of the action's steps the clear came in
    long frames;                    // play frames the action took
    std::unique_ptr<GameState> state;
};

class Expander {
  public:
    Expander(int ms) : ms(ms), passLimit(15000 / ms) {}

    std::vector<Successor> Expand(const GameState &from)
    {
        out.clear();
        RestoreGame(from);
        if (!PlayerResting()) {
            long frames = 0;
            int r = RunUntilStanding(&frames);
            Add({Land, 0, 0}, r, 0, frames);
            return std::move(out);
        }
        for (int dir : {1, -1}) {
            RestoreGame(from);
            Sweep(dir);
        }
        if (from.gravityCharges > 0) {
            RestoreGame(from);
            FlipOnce(from.gravityCharges - 1);
        }
        RestoreGame(from);
        Waits();
        return std::move(out);
    }

    double grain = 1.0;

  private:
    int ms;
    long passLimit;
    std::vector<Successor> out;

    void Add(Action a, int outcome, int step, long frames)
    {
        if (outcome == PassMissed)
            return;
        Successor s{a, outcome == PassCleared, step, frames, nullptr};
        if (!s.cleared) {
            s.state = std::make_unique<GameState>();
            SaveGame(*s.state);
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
        GameState before;
        for (long n = 0; n < passLimit; n++) {
            SaveGame(before);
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
                GameState edge;
                SaveGame(edge);
                long landing = frames;
                int l = RunUntilStanding(&landing);
                Add({WalkOff, (int8_t)dir, 0}, l, 1, landing);
                RestoreGame(edge);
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
                    RestoreGame(before);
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

    void Waits()
    {
        static const double delays[] = {0.25, 0.5, 1.0, 2.0};
        long frames = 0;
        size_t next = 0;
        while (next < std::size(delays)) {
            long f;
            int r = StepPass(0, &f);
            frames += f;
            if (r == PassCleared)
                return Add({Wait, 0, delays[next]}, r, 0, frames);
            if (r != PassGoesOn)
                return;
            // As the script's t reads it: presented frames times the frame time.
            while (next < std::size(delays) && frames * ms * 0.001 >= delays[next])
                Add({Wait, 0, delays[next++]}, r, 0, frames);
        }
    }
};

// ---- the search ----
struct Node {
    int parent;
    Action action;
    bool cleared;
    int clearStep;
    int actions, flips;
    long frames;
    int stateId;                    // -1 for a clear
};

struct Cost {
    int a, b;
    long frames;
    bool operator>(const Cost &o) const
    {
        if (a != o.a)
            return a > o.a;
        if (b != o.b)
            return b > o.b;
        return frames > o.frames;
    }
};

struct SearchResult {
    std::vector<Node> nodes;
    std::vector<int> clears;        // node indices of clears, in the order they were popped
    long expanded = 0;
    bool complete = false;
    int reached = 0;                // where the budget stopped: the first cost field of the next node
    int firstMoves = 0, firstMovesClearing = 0;
    std::string firstMoveKinds;
};

const char *KindName(const Action &a)
{
    switch (a.kind) {
    case Flip: return "flip";
    case Wait: return "wait";
    case Land: return "fall";
    default: return a.dir > 0 ? "right" : "left";
    }
}

// byFlips: order by (flips, actions) instead of (actions, flips); stopAtFirst: end at the first clear.
SearchResult Search(const GameState &root, const SolveOptions &options, bool byFlips, bool stopAtFirst)
{
    SearchResult result;
    Expander expander(options.frameMs);
    expander.grain = options.grain;
    std::vector<std::unique_ptr<GameState>> pending;
    std::unordered_map<uint64_t, int> ids;          // state key -> state id
    std::vector<Cost> best;                         // by state id
    std::vector<std::vector<int>> edges;            // state id -> child state ids
    std::vector<char> clearsHere;                   // state id -> an action from it clears
    using Entry = std::pair<Cost, int>;
    auto later = [](const Entry &x, const Entry &y) { return x.first > y.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
    auto cost = [&](const Node &n) {
        return byFlips ? Cost{n.flips, n.actions, n.frames} : Cost{n.actions, n.flips, n.frames};
    };

    RestoreGame(root);
    ids[StateKey()] = 0;
    best.push_back({0, 0, 0});
    edges.emplace_back();
    clearsHere.push_back(0);
    result.nodes.push_back({-1, {Land, 0, 0}, false, 0, 0, 0, 0, 0});
    pending.push_back(std::make_unique<GameState>(root));
    open.push({{0, 0, 0}, 0});
    struct FirstMove {
        Action action;
        int stateId;                // -1: clears at once
    };
    std::vector<FirstMove> firstMoves;

    // Processor time, not wall time: the figures should not depend on how busy the machine is.
    const std::clock_t started = std::clock();
    while (!open.empty()) {
        auto [c, index] = open.top();
        open.pop();
        Node node = result.nodes[index];
        if (node.cleared) {
            result.clears.push_back(index);
            if (stopAtFirst)
                break;
            continue;
        }
        if (best[node.stateId] > c || !pending[index])
            continue;   // reached again more cheaply
        if (result.expanded >= options.budget || double(std::clock() - started) / CLOCKS_PER_SEC > options.seconds) {
            // Nodes leave the queue cheapest first, clears among them: every clear cheaper
            // than this node would have left it already.
            result.reached = c.a;
            break;
        }
        std::unique_ptr<GameState> state = std::move(pending[index]);
        result.expanded++;
        ResetHeadless();   // the recorded events and sounds would only grow
        std::vector<Successor> next = expander.Expand(*state);
        for (Successor &s : next) {
            Node child{index, s.action, s.cleared, s.clearStep, node.actions + 1,
                       node.flips + (s.action.kind == Flip), node.frames + s.frames, -1};
            if (s.cleared) {
                clearsHere[node.stateId] = 1;
                if (index == 0)
                    firstMoves.push_back({s.action, -1});
                result.nodes.push_back(child);
                pending.emplace_back();
                open.push({cost(child), (int)result.nodes.size() - 1});
                continue;
            }
            RestoreGame(*s.state);
            uint64_t key = StateKey();
            auto found = ids.find(key);
            int id;
            if (found == ids.end()) {
                id = (int)best.size();
                ids[key] = id;
                best.push_back(cost(child));
                edges.emplace_back();
                clearsHere.push_back(0);
            } else {
                id = found->second;
            }
            edges[node.stateId].push_back(id);
            if (index == 0)
                firstMoves.push_back({s.action, id});
            child.stateId = id;
            if (found != ids.end() && !(best[id] > cost(child)))
                continue;
            best[id] = cost(child);
            result.nodes.push_back(child);
            pending.push_back(std::move(s.state));
            open.push({cost(child), (int)result.nodes.size() - 1});
        }
    }
    result.complete = open.empty();

    // Which states can still reach a clear, over the edges explored.
    std::vector<std::vector<int>> into(edges.size());
    for (size_t from = 0; from < edges.size(); from++)
        for (int to : edges[from])
            into[to].push_back((int)from);
    std::vector<char> canClear(clearsHere.begin(), clearsHere.end());
    std::vector<int> work;
    for (size_t i = 0; i < canClear.size(); i++)
        if (canClear[i])
            work.push_back((int)i);
    while (!work.empty()) {
        int s = work.back();
        work.pop_back();
        for (int from : into[s])
            if (!canClear[from]) {
                canClear[from] = 1;
                work.push_back(from);
            }
    }
    std::vector<std::string> kinds;
    for (const FirstMove &m : firstMoves) {
        result.firstMoves++;
        if (m.stateId < 0 || canClear[m.stateId]) {
            result.firstMovesClearing++;
            std::string kind = KindName(m.action);
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
        }
    }
    for (const std::string &k : kinds)
        result.firstMoveKinds += (result.firstMoveKinds.empty() ? "" : ", ") + k;
    return result;
}

// The steps from the root to a clear node: "- until play" first, the clearing step made
// to run into the clear.
std::vector<ScriptStep> PathSteps(const SearchResult &r, int clearNode, int stage)
{
    std::vector<int> path;
    for (int n = clearNode; n > 0; n = r.nodes[n].parent)
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    std::vector<ScriptStep> steps = {Step(0, {playClause})};
    for (int n : path) {
        std::vector<ScriptStep> more = StepsOf(r.nodes[n].action);
        if (r.nodes[n].cleared) {
            more.resize(r.nodes[n].clearStep + 1);
            more.back().until = {Clause(ScriptStage, CompareNotEqual, stage)};
        }
        steps.insert(steps.end(), more.begin(), more.end());
    }
    return steps;
}

bool AllClear(const std::vector<CheckRun> &runs)
{
    for (const CheckRun &c : runs)
        if (!c.cleared)
            return false;
    return true;
}

}  // namespace

SolveReport SolveStage(int stage, const SolveOptions &options)
{
    SolveReport report;
    if (LoadStageFresh(stage, options.frameMs) != 0) {
        report.note = "no stage file";
        return report;
    }
    // The first pass runs with nothing held: the solution's "- until play".
    if (StepPass(0) != PassGoesOn) {
        report.note = "the stage ends on its first pass";
        return report;
    }
    GameState root;
    SaveGame(root);

    SearchResult byActions = Search(root, options, false, !options.exhaustive);
    report.statesExplored += byActions.expanded;
    report.complete = byActions.complete;
    report.firstMoves = byActions.firstMoves;
    report.firstMovesClearing = byActions.firstMovesClearing;
    report.firstMoveKinds = byActions.firstMoveKinds;
    if (byActions.clears.empty()) {
        report.note = byActions.complete ? "no clear exists with these actions"
                                         : "no clear within the budget, none with fewer than " +
                                               std::to_string(byActions.reached) + " actions";
        return report;
    }
    report.solved = true;
    const Node &first = byActions.nodes[byActions.clears[0]];
    report.fewestActions = first.actions;
    report.shortestFrames = first.frames;
    for (int c : byActions.clears)
        report.shortestFrames = std::min(report.shortestFrames, byActions.nodes[c].frames);

    SearchResult byFlips = Search(root, options, true, true);
    report.statesExplored += byFlips.expanded;
    report.fewestFlips = byFlips.clears.empty() ? first.flips : byFlips.nodes[byFlips.clears[0]].flips;

    // The printed solution: the first clear in action order whose script also clears at 7 ms
    // and with its timed steps shifted; failing that, the first.
    int chosen = byActions.clears[0];
    for (size_t i = 0; i < byActions.clears.size() && i < 40; i++) {
        std::vector<ScriptStep> steps = PathSteps(byActions, byActions.clears[i], stage);
        if (AllClear(CheckSolution(stage, steps))) {
            chosen = byActions.clears[i];
            break;
        }
    }
    report.solution = PathSteps(byActions, chosen, stage);
    report.solutionActions = byActions.nodes[chosen].actions;
    report.solutionFlips = byActions.nodes[chosen].flips;
    report.solutionFrames = byActions.nodes[chosen].frames;
    return report;
}

std::string SolutionText(int stage, const std::vector<ScriptStep> &steps)
{
    std::string text = "@stage " + std::to_string(stage) + "\n";
    for (const ScriptStep &s : steps)
        text += FormatScriptStep(s) + "\n";
    return text;
}

// ---- thoughtless strategies ----
namespace {

struct Thoughtless {
    int stage;
    int ms;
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
        return false;
    }

    // Holds input for `seconds` of frames; false when the stage ended (the outcome recorded).
    int HoldFor(int input, double seconds, long *frames)
    {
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
        int charges = gravityCharges;
        if (charges <= 0)
            return PassGoesOn;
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
        results.push_back({name, clears, clears ? frames : 0});
    }

    void Run(const GameState &root, double maxDelay)
    {
        static const char *names[] = {"Left", "Right"};
        for (int d = 0; d < 2; d++) {
            int walk = d ? InputRight : InputLeft;
            long frames = 0;
            RestoreGame(root);
            bool clears = Hold(walk, &frames);
            Note(std::string("hold ") + names[d], clears, frames);
            RestoreGame(root), frames = 0;
            clears = Hold(walk | InputButton1, &frames);
            Note(std::string("hold ") + names[d] + "+Z", clears, frames);
            for (int e = 0; e < 2; e++) {
                int then = e ? InputRight : InputLeft;
                RestoreGame(root), frames = 0;
                int r = FlipNow(0, &frames);
                bool clears = r == PassCleared || (r == PassGoesOn && Hold(then, &frames));
                if (d == 0)   // the flip is the same whichever way is named first
                    Note(std::string("flip, then ") + names[e], clears, frames);
            }
        }
        // Delayed strategies share their first part: play it once, save at every delay.
        std::vector<GameState> waited, walked[2];
        std::vector<long> waitedFrames, walkedFrames[2];
        int steps = (int)std::floor(maxDelay / 0.25 + 1e-9);
        for (int kind = 0; kind < 3; kind++) {
            RestoreGame(root);
            long frames = 0;
            int input = kind == 0 ? 0 : kind == 1 ? InputLeft : InputRight;
            for (int k = 1; k <= steps; k++) {
                if (HoldFor(input, 0.25, &frames) != PassGoesOn)
                    break;
                GameState s;
                SaveGame(s);
                (kind == 0 ? waited : walked[kind - 1]).push_back(s);
                (kind == 0 ? waitedFrames : walkedFrames[kind - 1]).push_back(frames);
            }
        }
        char label[96];
        for (size_t k = 0; k < waited.size(); k++)
            for (int e = 0; e < 2; e++) {
                RestoreGame(waited[k]);
                long frames = waitedFrames[k];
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
                        RestoreGame(walked[d][k]);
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
    if (LoadStageFresh(stage, frameMs) != 0 || StepPass(0) != PassGoesOn)
        return {};
    GameState root;
    SaveGame(root);
    Thoughtless t{stage, frameMs, (long)(holdSeconds * 1000 / frameMs), {}};
    t.Run(root, maxDelay);
    return t.results;
}

// ---- solution checks ----
namespace {

// A step that ends where the player judges it: on a position, a time or a meter, not on an
// event like a key taken or a flip.
bool Judged(const ScriptStep &s)
{
    bool measure = false;
    for (const ScriptClause &c : s.until) {
        switch (c.variable) {
        case ScriptX: case ScriptY: case ScriptMeter: case ScriptTime:
        case ScriptObjectX: case ScriptObjectY:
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
