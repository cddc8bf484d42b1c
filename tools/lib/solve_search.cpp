// solve_search.cpp -- searching a stage's player actions for a clear, cheapest first, with a table of states seen
#include "tools/lib/solve_search.h"

#include "tools/lib/inprocess_game.h"
#include "tools/lib/solution_check.h"
#include "tools/lib/solve_actions.h"
#include "platform/headless/headless.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <queue>
#include <unordered_map>

namespace {

// ---- the state table's key ----
//
// Two states with the same key are one state of the table: the second way there is
// dropped unless it is cheaper. The key holds the tiles, the gravity, the keys taken, the
// star's time in eighths of its 100 (1/(8 r)), every object's kind, state, key and facing, and
// positions rounded: the player's x to 1/(8 r) tile, his y and every object's position
// and timer to 1/(4 r), r the resolution (1 unless asked). The random generator's state
// counts only where the boss draws from it. The charges and the meter are not in the key:
// they decide which of the states under one key dominate the others (StatePower).
struct Key {
    uint64_t a, b;
    bool operator==(const Key &o) const { return a == o.a && b == o.b; }
};
struct KeyHash {
    size_t operator()(const Key &k) const { return (size_t)k.a; }
};

// Two independent 64-bit mixes: a merge by collision would need both to agree, about one
// chance in 2^128 for any pair of states.
struct Hasher {
    uint64_t a = 0x9e3779b97f4a7c15ull, b = 0xc2b2ae3d27d4eb4full;
    void Add(uint64_t v)
    {
        a = (a ^ v) * 0xff51afd7ed558ccdull;
        a ^= a >> 32;
        b = (b + v) * 0xc4ceb9fe1a85ec53ull;
        b ^= b >> 29;
    }
    Key Done() const
    {
        uint64_t x = a, y = b;
        x ^= x >> 33, x *= 0xff51afd7ed558ccdull, x ^= x >> 33;
        y ^= y >> 31, y *= 0x94d049bb133111ebull, y ^= y >> 31;
        return {x, y};
    }
};

int64_t Quantum(double v, double per) { return (int64_t)std::llround(v * per); }

// What the key and the power read, from a snapshot or from the world itself.
struct WorldView {
    const uint8_t *tiles;
    const StageObject *objects;
    int32_t objectCount, gravitySign, keysCollected, gravityCharges;
    double powerMeter, ultimateTime;
    unsigned long long random;
};

WorldView ViewOf(const WorldSnapshot &w)
{
    return {w.tiles,          w.objects,  w.objectCount,  w.gravitySign, w.keysCollected,
            w.gravityCharges, w.powerMeter, w.ultimateTime, w.random};
}

WorldView LiveWorld()
{
    return {TileMap,        objectTable, objectCount,  gravitySign,          keysCollected,
            gravityCharges, powerMeter,  ultimateTime, HeadlessRandomState()};
}

Key StateKey(const WorldView &w, double r)
{
    Hasher k;
    const StageObject &p = w.objects[0];
    k.Add(Quantum(p.x, 8 * r));
    k.Add(Quantum(p.y, 4 * r));
    k.Add(w.gravitySign);
    k.Add(w.keysCollected);
    k.Add((int)std::ceil(w.ultimateTime * r / 12.5));
    // Eight cells a word, column by column over the stage area.
    for (int column = StageFirst; column <= StageLast; column++) {
        const uint8_t *cells = w.tiles + column * GridSize + StageFirst;
        uint64_t words[3] = {};
        memcpy(words, cells, StageLast - StageFirst + 1);
        k.Add(words[0]), k.Add(words[1]), k.Add(words[2]);
    }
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
        k.Add((uint64_t)o.kind | (uint64_t)o.state << 8 | (uint64_t)o.carriesKey << 16 | (uint64_t)(uint32_t)o.dir << 32);
        k.Add(Quantum(o.x, 4 * r));
        k.Add(Quantum(o.y, 4 * r));
        if (o.kind == KindBoss || o.state == StateDying)
            k.Add(Quantum(o.timer, 4 * r));
    }
    if (boss)
        k.Add(w.random);
    return k.Done();
}

// What the flip needs, beside the key: the charges left and the meter. The meter is read
// only by the flip (above 99 it may flip) and by its own refill (only while charges are
// left, up to 100), so above 99 it counts as 100 and with no charge left as 0. One power
// dominates another when it has at least as many charges and, if the other has any, at
// least as full a meter: from the same key, whatever the weaker does the stronger can.
struct StatePower {
    int charges;
    double meter;
    bool operator==(const StatePower &o) const { return charges == o.charges && meter == o.meter; }
    bool Covers(const StatePower &o) const { return charges >= o.charges && (o.charges == 0 || meter >= o.meter); }
};

// binned: the meter in fifths below 99, as a first-move count (which merges only equal
// powers) can afford; not exact.
StatePower PowerOf(const WorldView &w, bool binned)
{
    if (w.gravityCharges <= 0)
        return {w.gravityCharges, 0};
    if (w.powerMeter > 99.0)
        return {w.gravityCharges, 100.0};
    return {w.gravityCharges, binned ? std::floor(w.powerMeter / 20) : w.powerMeter};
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

// A world waiting in the queue, kept as the words in which it differs from the stage's
// first world, in runs (a word with the run's first index and its length, then the run's
// words): the queue holds ten times more worlds than the search expands, most of each
// world is the stage as it loaded, and whole worlds would fill the memory long before the
// time runs out. Unpacked, it is the same world to the byte.
constexpr size_t worldWords = sizeof(WorldSnapshot) / 8;
static_assert(sizeof(WorldSnapshot) % 8 == 0, "a world packs in whole words");

std::vector<uint64_t> PackWorld(const WorldSnapshot &w, const uint64_t *root)
{
    uint64_t words[worldWords];
    memcpy(words, (const void *)&w, sizeof words);
    std::vector<uint64_t> out;
    for (size_t i = 0; i < worldWords;) {
        if (words[i] == root[i]) {
            i++;
            continue;
        }
        const size_t start = i;
        while (i < worldWords && words[i] != root[i])
            i++;
        out.push_back((uint64_t)start << 32 | (i - start));
        out.insert(out.end(), words + start, words + i);
    }
    out.shrink_to_fit();
    return out;
}

void UnpackWorld(const std::vector<uint64_t> &packed, const uint64_t *root, WorldSnapshot &w)
{
    uint64_t words[worldWords];
    memcpy(words, root, sizeof words);
    for (size_t at = 0; at < packed.size();) {
        const size_t start = packed[at] >> 32, length = packed[at] & 0xffffffffu;
        memcpy(words + start, &packed[at + 1], length * 8);
        at += 1 + length;
    }
    memcpy((void *)&w, words, sizeof words);
}

// One way of reaching a state: the action from its parent and what the path has cost.
struct Node {
    int parent;                     // -1 for the root
    Action action;
    bool cleared;
    int clearStep;
    int actions, flips;
    long frames;
    int stateId;                    // -1 for a clear
    bool waiting;                   // not expanded yet: its world is kept
    std::vector<uint64_t> world;    // packed (PackWorld), until the node is expanded
};

// One distinct state of the table: a key and a power.
struct TableEntry {
    StatePower power;
    Cost best;                      // the cheapest way found to it
    std::vector<int> next;          // the states its actions lead to (for the first-move count)
    int sameKey = -1;               // the next state under the same key, -1 for none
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

class Search : SuccessorFilter {
  public:
    // byFlips: order by (flips, actions) instead of (actions, flips).
    Search(const SolveOptions &options, bool byFlips) : options(options), byFlips(byFlips) {}

    // Cheapest first from root; stopAtFirst ends at the first clear that is sure to be
    // among the cheapest in the first cost field (actions, or flips).
    SearchResult Run(const WorldSnapshot &root, bool stopAtFirst)
    {
        result = SearchResult{};
        // The first-move count follows edges between states; a state dropped for a stronger
        // one has none of its own, so an exhaustive search merges only equal states (its
        // meter binned).
        dominance = stopAtFirst;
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
            if (cost > table[node.stateId].best || !node.waiting)
                continue;   // reached again more cheaply
            if (OutOfBudget()) {
                // Nodes leave the queue cheapest first, clears among them: every clear cheaper
                // than this node would have left it already. Taken at once (below), a clear
                // one action after any node expanded would have ended the search: none
                // with this node's actions either.
                result.reached = cost.a + (stopAtFirst && !byFlips ? 1 : 0);
                break;
            }
            Expand(index);
            if (stopAtFirst && TakeClearAtOnce(cost))
                break;
        }
        result.complete = open.empty();
        CountFirstMoves();
        return std::move(result);
    }

  private:
    using Entry = std::pair<Cost, int>;

    // A clear just made that no clear can undercut in the first cost field: taken without
    // expanding the rest of its parent's level, often most of the search. Every node cheaper
    // than the parent is expanded already. By actions a clear costs its parent's actions
    // plus one, and any with fewer would be a child of a node with fewer actions than the
    // parent: made already. By flips the same holds for a clear with no more flips than its
    // parent; one that clears by flipping waits in the queue, as any other node.
    bool TakeClearAtOnce(const Cost &parent)
    {
        int best = -1;
        for (int i : clearsMade) {
            const Cost c = CostOf(result.nodes[i]);
            if ((!byFlips || c.a <= parent.a) && (best < 0 || CostOf(result.nodes[best]) > c))
                best = i;
        }
        clearsMade.clear();
        if (best < 0)
            return false;
        result.clears.push_back(best);
        return true;
    }

    struct Later {
        bool operator()(const Entry &x, const Entry &y) const { return x.first > y.first; }
    };
    struct FirstMove {
        Action action;
        int stateId;                // -1: clears at once
    };

    const SolveOptions &options;
    bool byFlips;
    bool dominance = true;
    SearchResult result;
    // State key -> the first of the states (table indices) under it, chained by sameKey:
    // most keys have one state, and a list each would cost an allocation each.
    std::unordered_map<Key, int, KeyHash> groupOf;
    std::vector<TableEntry> table;
    std::priority_queue<Entry, std::vector<Entry>, Later> open;
    std::vector<FirstMove> firstMoves;
    std::clock_t started = 0;
    int expanding = 0;              // the node whose successors are being made
    uint64_t rootWords[worldWords];   // the stage's first world, as words
    std::unique_ptr<WorldSnapshot> world = std::make_unique<WorldSnapshot>();   // the one being expanded
    std::vector<int> clearsMade;    // the clears among its successors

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
        bool reached;
        memcpy(rootWords, (const void *)&root, sizeof rootWords);
        StateOf(ViewOf(root), Cost{0, 0, 0}, &reached);
        Push({-1, {Land, 0, 0}, false, 0, 0, 0, 0, 0, true, PackWorld(root, rootWords)});
    }

    // The state the world is, by key and power. *reached: it, or a state that dominates it,
    // was already reached at no greater cost; then the index is of that state. Else the
    // state's cost is now `cost` (a new entry when it is new).
    int StateOf(const WorldView &world, Cost cost, bool *reached)
    {
        const StatePower power = PowerOf(world, !dominance);
        const auto at = groupOf.try_emplace(StateKey(world, options.resolution), -1).first;
        int same = -1, last = -1;
        for (int id = at->second; id >= 0; id = table[id].sameKey) {
            const TableEntry &e = table[id];
            if (e.power == power)
                same = id;
            if ((dominance ? e.power.Covers(power) : e.power == power) && !(e.best > cost)) {
                *reached = true;
                return id;
            }
            last = id;
        }
        *reached = false;
        if (same >= 0) {
            table[same].best = cost;
            return same;
        }
        const int id = (int)table.size();
        table.push_back({power, cost, {}, -1, false});
        if (last >= 0)
            table[last].sameKey = id;
        else
            at->second = id;
        return id;
    }

    void Expand(int index)
    {
        Node &node = result.nodes[index];
        UnpackWorld(node.world, rootWords, *world);
        node.waiting = false;
        std::vector<uint64_t>().swap(node.world);
        result.expanded++;
        expanding = index;
        clearsMade.clear();
        ResetHeadless();   // the recorded events and sounds would only grow
        for (Successor &s : Successors(*world, options.frameMs, options.grain, this, options.bossWaits))
            AddChild(index, s);
    }

    // The child of the node being expanded the world now is, as a node without its world.
    Node ChildOf(int parentIndex, const Action &a, bool cleared, int clearStep, long frames) const
    {
        const Node &parent = result.nodes[parentIndex];
        return Node{parentIndex, a, cleared, clearStep, parent.actions + 1, parent.flips + (a.kind == Flip),
                    parent.frames + frames, -1, false, {}};
    }

    // Before the successor's world is copied: its state found or made in the table, the
    // edge to it noted; -1 when it was reached as cheaply before (or a stronger one was).
    int Wanted(const Action &a, long frames) override
    {
        const int from = result.nodes[expanding].stateId;
        bool reached;
        const int id = StateOf(LiveWorld(), CostOf(ChildOf(expanding, a, false, 0, frames)), &reached);
        if (!dominance)
            table[from].next.push_back(id);   // only the first-move count reads the edges
        if (expanding == 0)
            firstMoves.push_back({a, id});
        return reached ? -1 : id;
    }

    void AddChild(int parentIndex, Successor &s)
    {
        Node child = ChildOf(parentIndex, s.action, s.cleared, s.clearStep, s.frames);
        if (s.cleared) {
            table[result.nodes[parentIndex].stateId].clearsFromHere = true;
            if (parentIndex == 0)
                firstMoves.push_back({s.action, -1});
            Push(std::move(child));
            clearsMade.push_back((int)result.nodes.size() - 1);
            return;
        }
        child.stateId = s.stateId;
        child.waiting = true;
        child.world = PackWorld(*s.world, rootWords);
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

void ApplyRemovals(const std::vector<Removal> &removals)
{
    for (const Removal &r : removals) {
        switch (r.what) {
        case Removal::Slot:
            objectTable[r.value].state = StateEmpty;
            break;
        case Removal::Kind:
            for (int i = 1; i < objectCount; i++)
                if (objectTable[i].kind == r.value && IsPresent(objectTable[i]) &&
                    !(i == SlotCount - 1 && objectTable[1].kind == KindBoss))
                    objectTable[i].state = StateEmpty;
            break;
        case Removal::Tile:
            for (int column = StageFirst; column <= StageLast; column++)
                for (int row = StageFirst; row <= StageLast; row++)
                    if (TileAt(column, row) == r.value)
                        SetTile(column, row, r.becomes);
            break;
        case Removal::Charge:
            if (gravityCharges > 0)
                gravityCharges -= r.value;
            break;
        }
    }
}

namespace {

// The stage loaded, its removals applied and its first pass played with nothing held (the
// solution's "- until play"); false, with the report's note, when that fails.
bool StageRoot(int stage, const SolveOptions &options, WorldSnapshot &root, SolveReport &report)
{
    if (LoadStageFresh(stage, options.frameMs) != 0) {
        report.note = "no stage file";
        return false;
    }
    ApplyRemovals(options.without);
    if (StepPass(0) != PassGoesOn) {
        report.note = "the stage ends on its first pass";
        return false;
    }
    TakeSnapshot(root);
    return true;
}

double Seconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

SearchResult ByActions(const WorldSnapshot &root, const SolveOptions &options, SolveReport &report)
{
    SearchResult byActions = Search(options, false).Run(root, !options.exhaustive);
    report.statesExplored += byActions.expanded;
    report.complete = byActions.complete;
    report.firstMoves = byActions.firstMoves;
    report.firstMovesClearing = byActions.firstMovesClearing;
    report.firstMoveKinds = byActions.firstMoveKinds;
    if (byActions.clears.empty()) {
        report.reachedActions = byActions.reached;
        report.note = byActions.complete ? "no clear exists with these actions"
                                         : "no clear within the budget, none with fewer than " +
                                               std::to_string(byActions.reached) + " actions";
        return byActions;
    }
    report.solved = true;
    const Node &first = byActions.nodes[byActions.clears[0]];
    report.fewestActions = first.actions;
    report.shortestFrames = first.frames;
    for (int c : byActions.clears)
        report.shortestFrames = std::min(report.shortestFrames, byActions.nodes[c].frames);
    return byActions;
}

}  // namespace

SolveReport SearchFewestActions(int stage, const SolveOptions &options)
{
    SolveReport report;
    const std::clock_t started = std::clock();
    WorldSnapshot root;
    if (StageRoot(stage, options, root, report))
        ByActions(root, options, report);
    report.seconds = Seconds(started);
    return report;
}

SolveReport SolveStage(int stage, const SolveOptions &options)
{
    SolveReport report;
    const std::clock_t started = std::clock();
    WorldSnapshot root;
    if (!StageRoot(stage, options, root, report))
        return report;
    SearchResult byActions = ByActions(root, options, report);
    if (!report.solved) {
        report.seconds = Seconds(started);
        return report;
    }
    const Node &first = byActions.nodes[byActions.clears[0]];
    SearchResult byFlips = Search(options, true).Run(root, true);
    report.statesExplored += byFlips.expanded;
    report.fewestFlips = byFlips.clears.empty() ? first.flips : byFlips.nodes[byFlips.clears[0]].flips;
    report.flipsProven = !byFlips.clears.empty();
    report.seconds = Seconds(started);

    if (options.figuresOnly)
        return report;
    // The printed solution: the first clear in action order whose script also clears at 7 ms
    // and with its timed steps shifted; failing that, the first. (Played on the whole stage:
    // with removals it may not clear.)
    int chosen = byActions.clears[0];
    for (size_t i = 0; i < byActions.clears.size() && i < 40 && options.without.empty(); i++) {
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
