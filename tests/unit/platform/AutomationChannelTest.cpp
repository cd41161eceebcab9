#include "platform/AutomationChannel.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(AutomationChannel, AnswersEveryLineAndKeepsGoingAfterErrors) {
    platform::AutomationChannel channel;
    int counter = 0;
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
    ASSERT_EQ(answers.size(), 5u);  // the blank line gets no answer
    EXPECT_EQ(answers[0], (platform::Json{{"ok", true}, {"counter", 2}}));
    EXPECT_FALSE(answers[1]["ok"]);
    EXPECT_EQ(answers[2]["error"], "missing number \"n\"");
    EXPECT_EQ(answers[3]["error"], "unknown command: missing");
    EXPECT_EQ(answers[4]["counter"], 5);

    EXPECT_EQ(channel.StateValue("counter"), 5);
    EXPECT_EQ(channel.StateValue("nested.a.b"), 7);
    EXPECT_TRUE(channel.StateValue("nested.x").is_null());
    EXPECT_TRUE(channel.StateValue("nope").is_null());
}

}  // namespace
