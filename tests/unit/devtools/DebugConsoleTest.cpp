/*
 * Checks the two static parts of the debug console without a running game. ParseDuration must turn
 * text such as "90m" into seconds or give no value, and ToRequest must turn a typed line into the
 * JSON request of its command or throw platform::AutomationError. The tests share no state, and
 * their tables hold inputs beside the expected results.
 */
#include "devtools/DebugConsole.h"

#include <gtest/gtest.h>

namespace {

using platform::Json;

TEST(DebugConsole, DurationsAddTheirUnits) {
    // A bare number counts as seconds, and terms add up even when a unit repeats: "1d2h30m10s" is
    // 86400 + 7200 + 1800 + 10 = 95410, "2h2h" is 14400.
    const std::pair<const char*, double> cases[] = {
        {"45", 45}, {"45s", 45}, {"90m", 5400}, {"1h", 3600}, {"1.5h", 5400}, {"1d", 86400}, {"1d2h30m10s", 95410}, {"2h2h", 14400}, {"1d 2h", 93600},
    };
    for (const auto& [text, seconds] : cases) {
        auto parsed = DebugConsole::ParseDuration(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_DOUBLE_EQ(*parsed, seconds) << text;
    }
    // A space may part two terms, as in "1d 2h", but not a number from its unit, so "3 d" is
    // refused.
    for (const char* bad : {"", "h", "1x", "2 x", "3 d", "1e400d", "nan"}) EXPECT_FALSE(DebugConsole::ParseDuration(bad)) << bad;
}

TEST(DebugConsole, LinesBecomeTheRequestsTheyStandFor) {
    const std::pair<const char*, Json> cases[] = {
        {"time 1d2h", {{"cmd", "debug_time_travel"}, {"duration", "1d2h"}}},
        {"event e_boar", {{"cmd", "event_run"}, {"id", "e_boar"}}},
        {"event talk n_elder", {{"cmd", "event_run"}, {"id", "talk"}, {"owner", "n_elder"}}},
        {"var 3 10", {{"cmd", "debug_set_variable"}, {"scope", "map"}, {"key", 3.0}, {"value", 10.0}}},
        {"var global 3 -2", {{"cmd", "debug_set_variable"}, {"scope", "global"}, {"key", 3.0}, {"value", -2.0}}},
        {"switch global 7 on", {{"cmd", "debug_set_variable"}, {"scope", "global"}, {"key", 7.0}, {"switch", true}}},
        {"switch 7 off", {{"cmd", "debug_set_variable"}, {"scope", "map"}, {"key", 7.0}, {"switch", false}}},
        {"give GOLD 100", {{"cmd", "debug_give"}, {"property", "GOLD"}, {"count", 100.0}}},
        {"give axe 2", {{"cmd", "debug_give"}, {"prop", "axe"}, {"count", 2.0}}},
        {"go 2", {{"cmd", "play_move_child_map"}, {"child_map", "2"}}},
        {"  go map2 1 ", {{"cmd", "play_move_map"}, {"map", "map2"}, {"child_map", "1"}}},
        {"reset", {{"cmd", "debug_reset_child_map"}}},
        {"reset 3", {{"cmd", "debug_reset_child_map"}, {"child_map", "3"}}},
    };
    for (const auto& [line, request] : cases) EXPECT_EQ(DebugConsole::ToRequest(line), request) << line;
}

TEST(DebugConsole, BadLinesAreRefusedWithTheUsage) {
    for (const char* bad : {"", "warp 3", "time", "time soon", "var 3", "var x 3", "switch 3 maybe", "give GOLD lots", "go", "go a b c",
                            "reset a b", "event"}) {
        try {
            DebugConsole::ToRequest(bad);
            // Reached only if nothing was thrown; ADD_FAILURE does not leave the test, so the
            // remaining lines are still tried.
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const platform::AutomationError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
    }
}

}  // namespace
