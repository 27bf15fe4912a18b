// The program's command line: --help and --version answer without starting a game; any other
// argument is ignored and the game starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numenhold/version.hpp"
#include "support/child_process.hpp"

namespace numenhold {
namespace {

using testing::runOnPipes;

// Title, introduction, events, then the quit from the main menu.
constexpr const char* kQuickQuit = "\n\n\n5\n3\n";

// What --version prints: the release that project() names.
const std::string kVersionOutput = "numenhold " + std::string(kLibraryVersion) + "\n";

TEST(CommandLine, VersionPrintsTheNameAndVersionOnly) {
    const testing::StreamRun run = runOnPipes(kQuickQuit, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, kVersionOutput);
}

TEST(CommandLine, HelpPrintsAFewLinesOfUsageAndNoGame) {
    const testing::StreamRun run = runOnPipes(kQuickQuit, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with("Usage: numenhold")) << run.output;
    EXPECT_NE(run.output.find("man numenhold"), std::string::npos);
    // Also before the game is installed, where `man numenhold` finds nothing.
    EXPECT_NE(run.output.find("man -l doc/numenhold.6"), std::string::npos);
    EXPECT_NE(run.output.find("Ctrl+C"), std::string::npos);
    EXPECT_EQ(run.output.find('\f'), std::string::npos) << "a game was started";
    EXPECT_TRUE(run.output.ends_with("\n"));
}

TEST(CommandLine, TheFirstOfHelpAndVersionWinsWhereverTheyStand) {
    EXPECT_EQ(runOnPipes(kQuickQuit, {"extra", "--version", "--help"}).output, kVersionOutput);
    EXPECT_TRUE(runOnPipes(kQuickQuit, {"-x", "--help", "--version"}).output.starts_with("Usage:"));
}

// Only the exact words count: anything else, even close to them, plays the game.
TEST(CommandLine, AnyOtherArgumentIsIgnoredAndTheGameStarts) {
    const testing::StreamRun plain = runOnPipes(kQuickQuit);
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(plain.output.find("Numenhold"), std::string::npos);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-h"}, {"--HELP"}, {"--version=1"}, {"-"}, {"--"}, {""}}) {
        const testing::StreamRun run = runOnPipes(kQuickQuit, arguments);
        EXPECT_EQ(run.status, 0) << arguments[0];
        EXPECT_EQ(run.output, plain.output) << arguments[0];
    }
}

}  // namespace
}  // namespace numenhold
