// necessity_test.cpp -- the committed necessity verdicts hold for today's stage files, the cheap ones computed again
#include "stagecheck.h"
#include "tools/lib/necessity.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Verdicts are kept one file per stage, named after the stage with ".txt"; a stage without a file
// is skipped, yet at least one such file must exist.
const std::string verdictFolder = VORTANE_SOURCE_DIR "/tests/fixtures/necessity";

// A verdict reached within this many states is searched again here; the dearer ones only
// by tools/prove-stages.sh.
constexpr long CheapStates = 3000;

class NecessityVerdicts : public InProcessGame {};

TEST_F(NecessityVerdicts, EachWasComputedOnTodaysStageFileAndTheCheapOnesHoldAgain)
{
    Open(VORTANE_SOURCE_DIR "/data");
    int files = 0, rerun = 0;
    for (int stage = 1; stage <= 50; stage++) {
        std::string path = verdictFolder + "/" + StageName(stage) + ".txt";
        if (!fs::exists(path))
            continue;
        files++;
        std::vector<NecessityCheck> checks;
        std::string error;
        ASSERT_TRUE(ParseNecessityFile(ReadText(path), checks, &error)) << path << ": " << error;
        const std::string hash = StageFileHash(stage);
        for (const NecessityCheck &c : checks) {
            std::string line = StageName(stage) + " " + FormatNecessityCheck(c);
            // An empty verdict means the line was never computed, and the ASSERT stops the whole
            // test at the first one found.
            ASSERT_FALSE(c.verdict.empty()) << line << ": not computed yet: tools/prove-stages.sh " << stage;
            EXPECT_EQ(c.stageHash, hash) << line << ": the stage file changed since: tools/prove-stages.sh " << stage;
            // A check is searched again only when its hash matches today's file, it took at most
            // CheapStates states and its verdict does not begin with "budget cut" (rfind at 0
            // tests the prefix); a check of 3000 states is rerun, one of 3001 is not.
            if (c.stageHash != hash || c.states > CheapStates || c.verdict.rfind("budget cut", 0) == 0)
                continue;
            std::vector<Removal> removals;
            for (const std::string &name : c.removals) {
                Removal r;
                ASSERT_TRUE(ParseRemoval(name, &r, &error)) << line << ": " << error;
                removals.push_back(r);
            }
            SolveOptions options;
            // Four times the cheap bound, 12000 states, leaves room for a verdict that first took
            // up to 3000 states.
            options.budget = CheapStates * 4;
            // The fresh proof must be described in exactly the words committed to the file.
            EXPECT_EQ(DescribeVerdict(ProveNecessity(stage, removals, options)), c.verdict) << line;
            rerun++;
        }
    }
    EXPECT_GT(files, 0) << "the verdicts are in " << verdictFolder;
    EXPECT_GT(rerun, 0) << "some verdicts are cheap enough to search again";
}

}  // namespace
