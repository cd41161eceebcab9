/*
 * Drives an automation channel through string streams: each input line is a JSON request, Serve
 * passes it to the command named by "cmd", and one JSON line goes out for each line read. Errors
 * become answers too, so serving continues to the end of the input. State fields are functions
 * whose results can be read without a request.
 */
#include "platform/AutomationChannel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(AutomationChannel, AnswersEveryLineAndKeepsGoingAfterErrors) {
    platform::AutomationChannel channel;
    int counter = 0;
    // Holds counter by reference, as the state field does, so both see the same value. The request
    // without "n" adds nothing: 2 and 3 give 5.
    channel.AddCommand("add", [&](const platform::Json& request) {
        counter += static_cast<int>(platform::RequireNumber(request, "n"));
        return platform::Json{{"counter", counter}};
    });
    channel.AddStateField("counter", [&] { return platform::Json(counter); });
    channel.AddStateField("nested", [] { return platform::Json{{"a", {{"b", 7}}}}; });

    std::istringstream in("{\"cmd\":\"add\",\"n\":2}\nnot json\n\n{\"cmd\":\"add\"}\n{\"cmd\":\"missing\"}\n"
                          "{\"cmd\":\"add\",\"n\":3}\n");
    std::ostringstream out;
    channel.Serve(in, out, [] { return false; });

    std::vector<platform::Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(platform::Json::parse(line));
    ASSERT_EQ(answers.size(), 6u);  // the blank line is answered too
    EXPECT_EQ(answers[0], (platform::Json{{"ok", true}, {"counter", 2}}));
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_EQ(answers[2], (platform::Json{{"ok", false}, {"error", "empty line"}}));
    EXPECT_EQ(answers[3]["error"], "missing number \"n\"");
    EXPECT_EQ(answers[4]["error"], "unknown command: missing");
    EXPECT_EQ(answers[5]["counter"], 5);

    EXPECT_EQ(channel.StateValue("counter"), 5);
    // Dots step into nested objects; an unknown name at any level gives null, not an error.
    EXPECT_EQ(channel.StateValue("nested.a.b"), 7);
    EXPECT_TRUE(channel.StateValue("nested.x").is_null());
    EXPECT_TRUE(channel.StateValue("nope").is_null());
}

// A line beyond the cap is answered with an error and dropped without being kept whole; the
// lines after it are served as usual, and a last line without its line feed is answered too.
TEST(AutomationChannel, ALineBeyondTheCapIsRefusedAndTheNextOneServed) {
    platform::AutomationChannel channel;
    channel.AddCommand("ping", [](const platform::Json&) { return platform::Json{{"pong", true}}; });
    // The padding alone fills the cap, so the JSON around it pushes the line over.
    std::string huge = "{\"cmd\":\"ping\",\"pad\":\"" + std::string(platform::AutomationChannel::kMaxLineBytes, 'x') + "\"}";
    std::istringstream in(huge + "\n{\"cmd\":\"ping\"}\n{\"cmd\":\"ping\"}");
    std::ostringstream out;
    channel.Serve(in, out, [] { return false; });
    std::vector<platform::Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(platform::Json::parse(line));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["error"], "line longer than " + std::to_string(platform::AutomationChannel::kMaxLineBytes) + " bytes");
    EXPECT_EQ(answers[1]["pong"], true);
    EXPECT_EQ(answers[2]["pong"], true);
}

}  // namespace
