// solve_search.cpp -- searching a stage's player actions for a clear, cheapest first, with a table of states seen
#include "tools/lib/solve_search.h"

#include "tools/lib/inprocess_game.h"
#include "tools/lib/solution_check.h"
#include "tools/lib/solve_actions.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <queue>
#include <unordered_map>

namespace {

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

uint64_t StateKey(const WorldSnapshot &w)
{
    Hasher k;
    const StageObject &p = w.objects[0];
    k.Add(Quantum(p.x, 8));
    k.Add(Quantum(p.y, 4));
    k.Add(w.gravitySign);
    k.Add(w.gravityCharges);
    k.Add(w.keysCollected);
    k.Add(w.powerMeter > 99.0 ? 100 : (int)(w.powerMeter / 20));
    k.Add((int)std::ceil(w.ultimateTime / 12.5));
    for (int column = StageFirst; column <= StageLast; column++)
        for (int row = StageFirst; row <= StageLast; row++)
            k.Add(w.tiles[column * GridSize + row]);
    const bool boss = w.objects[1].kind == KindBoss;
    for (int i = 1; i < SlotCount; i++) {
        const StageObject &o = w.objects[i];
        if (i == SlotCount - 1 && boss) {
            k.Add(o.kind);   // the boss's memory: its phase and mark
            k.Add(Quantum(o.x, 1));
            k.Add(Quantum(o.y, 1));
            continue;
        }
        if (o.state == StateEmpty || i >= w.objectCount) {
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
    if (boss)
        k.Add((int64_t)w.random);
    return k.h;
}

// ---- the search ----
struct Cost {
    int a, b;                       // actions and flips, or flips and actions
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

// One way of reaching a state: the action from its parent and what the path has cost.
struct Node {
    int parent;                     // -1 for the root
    Action action;
    bool cleared;
    int clearStep;
    int actions, flips;
    long frames;
    int stateId;                    // -1 for a clear
    std::unique_ptr<WorldSnapshot> world;   // until the node is expanded
};

// One distinct state of the table (by key).
struct TableEntry {
    Cost best;                      // the cheapest way found to it
    std::vector<int> next;          // the states its actions lead to
    bool clearsFromHere = false;    // one of its actions clears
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

class Search {
  public:
    // byFlips: order by (flips, actions) instead of (actions, flips).
    Search(const SolveOptions &options, bool byFlips) : options(options), byFlips(byFlips) {}

    // Cheapest first from root; stopAtFirst ends at the first clear.
    SearchResult Run(const WorldSnapshot &root, bool stopAtFirst)
    {
        result = SearchResult{};
        AddRoot(root);
        // Processor time, not wall time: the figures should not depend on how busy the machine is.
        started = std::clock();
        while (!open.empty()) {
            auto [cost, index] = open.top();
            open.pop();
            const Node &node = result.nodes[index];
            if (node.cleared) {
                result.clears.push_back(index);
                if (stopAtFirst)
                    break;
                continue;
            }
            if (table[node.stateId].best > cost || !node.world)
                continue;   // reached again more cheaply
            if (OutOfBudget()) {
                // Nodes leave the queue cheapest first, clears among them: every clear cheaper
                // than this node would have left it already.
                result.reached = cost.a;
                break;
            }
            Expand(index);
        }
        result.complete = open.empty();
        CountFirstMoves();
        return std::move(result);
    }

  private:
    using Entry = std::pair<Cost, int>;
    struct Later {
        bool operator()(const Entry &x, const Entry &y) const { return x.first > y.first; }
    };
    struct FirstMove {
        Action action;
        int stateId;                // -1: clears at once
    };

    const SolveOptions &options;
    bool byFlips;
    SearchResult result;
    std::unordered_map<uint64_t, int> ids;   // state key -> index in table
    std::vector<TableEntry> table;
    std::priority_queue<Entry, std::vector<Entry>, Later> open;
    std::vector<FirstMove> firstMoves;
    std::clock_t started = 0;

    Cost CostOf(const Node &n) const
    {
        return byFlips ? Cost{n.flips, n.actions, n.frames} : Cost{n.actions, n.flips, n.frames};
    }

    bool OutOfBudget() const
    {
        return result.expanded >= options.budget ||
               double(std::clock() - started) / CLOCKS_PER_SEC > options.seconds;
    }

    void Push(Node node)
    {
        Cost cost = CostOf(node);
        result.nodes.push_back(std::move(node));
        open.push({cost, (int)result.nodes.size() - 1});
    }

    void AddRoot(const WorldSnapshot &root)
    {
        ids[StateKey(root)] = 0;
        table.push_back({Cost{0, 0, 0}, {}, false});
        Push({-1, {Land, 0, 0}, false, 0, 0, 0, 0, 0, std::make_unique<WorldSnapshot>(root)});
    }

    // The state's index in the table, a new entry costing `cost` when it is new.
    int StateOf(const WorldSnapshot &world, Cost cost, bool *isNew)
    {
        auto [at, inserted] = ids.try_emplace(StateKey(world), (int)table.size());
        *isNew = inserted;
        if (inserted)
            table.push_back({cost, {}, false});
        return at->second;
    }

    void Expand(int index)
    {
        std::unique_ptr<WorldSnapshot> world = std::move(result.nodes[index].world);
        result.expanded++;
        ResetHeadless();   // the recorded events and sounds would only grow
        for (Successor &s : Successors(*world, options.frameMs, options.grain))
            AddChild(index, s);
    }

    void AddChild(int parentIndex, Successor &s)
    {
        const Node &parent = result.nodes[parentIndex];
        const int from = parent.stateId;
        Node child{parentIndex, s.action, s.cleared, s.clearStep, parent.actions + 1,
                   parent.flips + (s.action.kind == Flip), parent.frames + s.frames, -1, nullptr};
        if (s.cleared) {
            table[from].clearsFromHere = true;
            if (parentIndex == 0)
                firstMoves.push_back({s.action, -1});
            Push(std::move(child));
            return;
        }
        const Cost cost = CostOf(child);
        bool isNew;
        const int id = StateOf(*s.world, cost, &isNew);
        table[from].next.push_back(id);
        if (parentIndex == 0)
            firstMoves.push_back({s.action, id});
        if (!isNew && !(table[id].best > cost))
            return;
        table[id].best = cost;
        child.stateId = id;
        child.world = std::move(s.world);
        Push(std::move(child));
    }

    // Which states can still reach a clear over the edges explored, and so which first
    // moves still lead to one.
    void CountFirstMoves()
    {
        std::vector<std::vector<int>> into(table.size());
        for (size_t from = 0; from < table.size(); from++)
            for (int to : table[from].next)
                into[to].push_back((int)from);
        std::vector<char> canClear(table.size());
        std::vector<int> work;
        for (size_t i = 0; i < table.size(); i++)
            if (table[i].clearsFromHere) {
                canClear[i] = 1;
                work.push_back((int)i);
            }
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
    }
};

// The steps from the root to a clear node: "- until play" first, the clearing step made
// to run into the clear.
std::vector<ScriptStep> PathSteps(const SearchResult &r, int clearNode, int stage)
{
    std::vector<int> path;
    for (int n = clearNode; n > 0; n = r.nodes[n].parent)
        path.push_back(n);
    std::reverse(path.begin(), path.end());
    std::vector<ScriptStep> steps = {FirstPlayStep()};
    for (int n : path) {
        std::vector<ScriptStep> more = StepsOf(r.nodes[n].action);
        if (r.nodes[n].cleared) {
            more.resize(r.nodes[n].clearStep + 1);
            more.back().until = {ScriptClause{ScriptStage, 0, CompareNotEqual, (double)stage, false}};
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
    WorldSnapshot root;
    TakeSnapshot(root);

    SearchResult byActions = Search(options, false).Run(root, !options.exhaustive);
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

    SearchResult byFlips = Search(options, true).Run(root, true);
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
