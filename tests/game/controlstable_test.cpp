// controlstable_test.cpp -- the controls table in the documents is the game's own table, rendered
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// These marks bracket the generated table in each document; the text between them is compared byte
// for byte, so even the trailing newlines must match.
const std::string Begin = "<!-- controls: from the game's table (tests/game/controlstable_test.cpp) -->\n";
const std::string End = "<!-- end of controls -->\n";

// The table as a Markdown table, with the keys and buttons the game comes with.
std::string Rendered()
{
    // There is one row per action index from 0 to ActCount - 1, in index order, so reordering the
    // game's table changes the expected document text.
    std::string text = "| control | keyboard | game pad |\n|---|---|---|\n";
    for (int a = 0; a < ActCount; a++)
        text += std::string("| ") + ActName(a) + " | " + ActKeys(a) + " | " + ActPad(a) + " |\n";
    return text;
}

std::string Read(const std::string &path)
{
    // A file that cannot be opened reads as an empty string, which the search below treats as
    // having no mark.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ControlsTable, TheDocumentsShowTheGamesOwnTable)
{
    const std::string want = Rendered();
    int found = 0;
    for (const char *name : {"docs/controls.md", "README.md"}) {
        const std::string text = Read(std::string(VORTANE_SOURCE_DIR) + "/" + name);
        const size_t begin = text.find(Begin);
        // A document without the begin mark is skipped, but the final check demands at least one
        // of the two holds it.
        if (begin == std::string::npos)
            continue;
        found++;
        const size_t from = begin + Begin.size();
        const size_t end = text.find(End, from);
        ASSERT_NE(end, std::string::npos) << name << ": the table's end mark";
        EXPECT_EQ(text.substr(from, end - from), want) << name << " must hold, between its marks:\n" << want;
    }
    EXPECT_GE(found, 1) << "docs/controls.md holds the table between the marks";
}

}  // namespace
