// world_snapshot_test.cpp -- the world snapshot holds every world global, and a run taken up from it goes on exactly
#include "platform/platform.h"
#include "stagecheck.h"
#include "tools/lib/inprocess_game.h"
#include "tools/lib/world_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// The names every `extern` line of the headers under folder declares.
std::set<std::string> DeclaredGlobals(const std::string &folder)
{
    // Each name declared on any `extern` line of the folder's headers, gathered into one set so a
    // name declared twice counts once.
    std::set<std::string> names;
    // Matches a line that starts with extern, an optional const and a type name (which may contain
    // ::), and captures everything up to the first semicolon, the declarator list. Only
    // single-line declarations are seen.
    const std::regex declaration(R"(^extern\s+(?:const\s+)?[A-Za-z_][\w:]*\s+([^;]*);)");
    // One declarator of the list: an identifier, optionally after & and followed by one bracketed
    // bound, ending at a comma or the end of the list; "a, b[4]" gives a and b.
    const std::regex name(R"(&?\s*([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:,|$))");
    // directory_iterator does not descend, so only headers directly in the folder are read.
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".h")
            continue;
        std::istringstream text(ReadText(entry.path().string()));
        for (std::string line; std::getline(text, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, declaration))
                continue;
            std::string list = m[1];
            for (std::sregex_iterator it(list.begin(), list.end(), name), end; it != end; ++it)
                names.insert((*it)[1]);
        }
    }
    return names;
}

// Reads a null-terminated array of names; the loop stops at the first null pointer.
std::set<std::string> Listed(const char *const *list)
{
    std::set<std::string> names;
    for (; *list; list++)
        names.insert(*list);
    return names;
}

TEST(WorldSnapshot, HoldsOrKnowinglyLeavesOutEveryGlobalOfTheWorldAndTheGame)
{
    // Names the snapshot copies and names it deliberately skips; together they must cover every
    // declared global.
    const std::set<std::string> held = Listed(snapshotGlobals), leftOut = Listed(snapshotLeavesOut);
    std::set<std::string> declared;
    for (const char *folder : {"world", "game"}) {
        std::set<std::string> more = DeclaredGlobals(VORTANE_SOURCE_DIR "/" + std::string(folder));
        declared.insert(more.begin(), more.end());
    }
    // A few globals known to exist must be found, so a header reading that silently finds nothing
    // cannot make the loop below pass.
    for (const char *known : {"TileMap", "objectCount", "stageDamaged", "exitRow", "frameSeconds", "fontMenu"})
        ASSERT_TRUE(declared.count(known)) << "the header reading finds " << known;
    // A global declared in the world or game headers that is in neither list fails here, naming
    // what to update.
    for (const std::string &global : declared)
        EXPECT_TRUE(held.count(global) || leftOut.count(global))
            << global << " is a global of the world or the game: add it to WorldSnapshot (TakeSnapshot, "
                         "RestoreSnapshot, snapshotGlobals), or to snapshotLeavesOut with the reason";
}

class Snapshots : public InProcessGame {};

// A stage with a boss, enemies and a random generator in use: after a snapshot is put back,
// the same input gives the same world, byte for byte.
TEST_F(Snapshots, ARunTakenUpAgainGoesOnExactly)
{
    Open(VORTANE_SOURCE_DIR "/data");
    int stage = 0;
    // Searches from stage 50 down for a stage file containing 'M', the letter that places the boss
    // in stage text (as in BossRoom below), and takes the highest such stage.
    for (int s = 50; s >= 1 && !stage; s--)
        if (ReadText(VORTANE_SOURCE_DIR "/data/" + StageName(s) + ".dat").find('M') != std::string::npos)
            stage = s;
    ASSERT_GT(stage, 0) << "some stage has the boss";
    // Loading must return 0; every later step depends on a stage being in play.
    ASSERT_EQ(LoadStageFresh(stage, 16), 0);
    // Within each 90 passes the input is Right for 40, Button1 for 10 and nothing for 40; n
    // restarts at 0 on each call, so two calls with the same count feed identical input. Play
    // stops early when a pass does not go on.
    auto play = [](int passes) {
        for (int n = 0; n < passes; n++)
            if (StepPass(n % 90 < 40 ? InputRight : n % 90 < 50 ? InputButton1 : 0) != PassGoesOn)
                break;
    };
    play(30);
    WorldSnapshot start, first, again;
    // Taken after 30 passes so the run is already moving, not at its freshly loaded state.
    TakeSnapshot(start);
    play(400);
    TakeSnapshot(first);
    EXPECT_FALSE(SameWorld(start, first)) << "the world moved";
    // Putting the start back and replaying the same 400 passes must give a world equal to the
    // first one; any global the snapshot missed would show up as a difference.
    RestoreSnapshot(start);
    play(400);
    TakeSnapshot(again);
    EXPECT_TRUE(SameWorld(first, again));

}

}  // namespace
