/*
 * Binds fixture DLLs with differing sets of entry points and checks which pointers BindCodeModule
 * hands back, how it rates the result, and that a bound pointer can be called. Each binding is
 * released before the next one is made.
 */
#include "CodeModule.h"
#include <gtest/gtest.h>
#include <string>

namespace {
const std::string kFolder = std::string(KL_BUILD_DIR) + "\\fixtures\\codemodule\\";
}

TEST(CodeModule, BindsByOrdinal)
{
    // Only the word-code and feed-key entries decide between Bound and Incomplete: no3.dll lacks
    // the other two and still binds. An empty name is Skipped, not a failure.
    struct {
        const char* name;
        CodeModuleResult result;
        bool wordCode, feedKey, limits, setFile;
    } cases[] = {
        {"all.dll", CodeModuleResult::Bound, true, true, true, false},
        {"all4.dll", CodeModuleResult::Bound, true, true, true, true},
        {"no3.dll", CodeModuleResult::Bound, true, true, false, false},
        {"no1.dll", CodeModuleResult::Incomplete, false, true, true, false},
        {"no2.dll", CodeModuleResult::Incomplete, true, false, true, false},
        {"missing.dll", CodeModuleResult::Incomplete, false, false, false, false},
        {"", CodeModuleResult::Skipped, false, false, false, false},
    };
    for (auto& c : cases) {
        CodeModuleBinding b;
        EXPECT_EQ(c.result, BindCodeModule(kFolder.c_str(), c.name, b)) << c.name;
        EXPECT_EQ(c.wordCode, b.getWordCode != nullptr) << c.name;
        EXPECT_EQ(c.feedKey, b.feedKey != nullptr) << c.name;
        EXPECT_EQ(c.limits, b.getCodeLimits != nullptr) << c.name;
        EXPECT_EQ(c.setFile, b.setCodeFile != nullptr) << c.name;
        // A module that loaded stays loaded, incomplete or not, until it is released.
        EXPECT_EQ(std::string(c.name) != "missing.dll" && *c.name, b.module != nullptr) << c.name;
        // Runs for the rows that loaded nothing too, so releasing an empty binding must work.
        ReleaseCodeModule(b);
        EXPECT_EQ(nullptr, b.module);
    }
}

TEST(CodeModule, BoundEntryPointsAnswer)
{
    CodeModuleBinding b;
    ASSERT_EQ(CodeModuleResult::Bound, BindCodeModule(kFolder.c_str(), "all.dll", b));
    // Both start at values other than the expected ones, so a call that wrote nothing would fail.
    int maxLen = 0, digits = 1;
    b.getCodeLimits(&maxLen, &digits);
    EXPECT_EQ(4, maxLen);
    EXPECT_EQ(0, digits);
    ReleaseCodeModule(b);
}
