/*
 * Feeds argument lists to AppOptions::Parse and checks both outcomes: an accepted list fills the
 * returned options, a refused one returns nothing and leaves its reason in the error string.
 */
#include "platform/AppOptions.h"

#include <gtest/gtest.h>

namespace {

using platform::AppOptions;

TEST(AppOptions, TheAuthorToolsOptionsAreReadAndTheirConflictsRefused) {
    std::string error;
    auto options = AppOptions::Parse({"--debug-tools", "--record", "r.jsonl", "--assets-dir", "assets/"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->debugTools);
    EXPECT_EQ(options->recordFile, "r.jsonl");
    EXPECT_EQ(options->authoringDir, "assets/");
    options = AppOptions::Parse({"--replay", "r.jsonl", "--replay-speed", "20", "--headless"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->replayFile, "r.jsonl");
    EXPECT_DOUBLE_EQ(options->replaySpeed, 20);

    // Each row pairs a list with a fragment of the expected reason. "nan" must be refused although
    // it reads as a floating-point value.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--record", "a", "--replay", "b"}, "exclude each other"},
        {{"--replay", "b", "--control", "-"}, "no other input"},
        {{"--replay", "b", "--demo", "d"}, "no other input"},
        {{"--replay-speed", "fast"}, "--replay-speed takes"},
        {{"--replay-speed", "-1"}, "--replay-speed takes"},
        {{"--replay-speed", "nan"}, "--replay-speed takes"},
        {{"--replay-speed", ""}, "--replay-speed takes"},
        {{"--record"}, "needs a value"},
        {{"--assets-dir"}, "needs a value"},
    };
    for (const auto& [args, reason] : refused) {
        // The string is shared by all rows; without this, a reason left by the row before could
        // satisfy the search.
        error.clear();
        EXPECT_FALSE(AppOptions::Parse(args, error)) << args.front();
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

}  // namespace
