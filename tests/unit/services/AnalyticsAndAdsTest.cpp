/*
 * Drives the DataAnalyticsManager singleton against a temporary data directory and reads back the
 * JSON lines it writes, then runs one AdManager scenario on the test world's clock. The fixture
 * swaps Config::DATA_ROOT and loads preferences from that directory before each analytics test,
 * because both are process-wide. Each analytics test calls Init before sending events; Init writes
 * an account line, so the events follow it in the file. The ad test advances ServicesWorld by
 * hand, since a load and a showing finish only as its time passes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../data/DataTestSupport.h"
#include "ServicesTestSupport.h"
#include "platform/Preferences.h"
#include "services/AdManager.h"
#include "services/AdNetworkController.h"
#include "services/DataAnalyticsManager.h"
#include "services/LocalAd.h"
#include "shell/Config.h"

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldDataRoot = Config::DATA_ROOT;
        Config::DATA_ROOT = dir.Path() + "/";
        platform::Preferences::GetInstance().Load(dir.Path("preferences.json"));
    }
    void TearDown() override {
        // The manager is reset while DATA_ROOT still names the temporary directory, so whatever it
        // does there cannot touch the real root.
        DataAnalyticsManager::GetInstance().Reset();
        Config::DATA_ROOT = oldDataRoot;
        platform::Preferences::GetInstance().DeleteAll();
    }
    // Parses the file afresh on each call, one JSON object per line. A file that does not exist
    // yet gives an empty vector; a malformed or blank line makes parse throw, which fails the
    // test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir.Path("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    testsupport::TempDir dir{"analytics"};
    std::string oldDataRoot;
};

TEST_F(AnalyticsTest, EventsCarryTheirParameterAndTheAnonymousAccount) {
    auto& analytics = DataAnalyticsManager::GetInstance();
    analytics.Init();
    const std::string account = analytics.AccountId();
    ASSERT_EQ(account.size(), 32u);
    analytics.OnMapEvent("map2", "3");
    analytics.OnEvent("GAME_BEHAVIOR_DATA", "e7");

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["params"]["type"], "anonymous");
    EXPECT_EQ(lines[1]["event"], "EnterMap");
    // OnMapEvent joins its two arguments with a bar: "map2" and "3" become "map2|3".
    EXPECT_EQ(lines[1]["params"]["EnterMap"], "map2|3");
    EXPECT_EQ(lines[2]["params"]["GAME_BEHAVIOR_DATA"], "e7");
    for (const auto& line : lines) EXPECT_EQ(line["account"], account);

    analytics.Init();  // a later start keeps the same device id
    EXPECT_EQ(analytics.AccountId(), account);
}

TEST_F(AnalyticsTest, LinesKeepTheirOrderAndEveryField) {
    auto& analytics = DataAnalyticsManager::GetInstance();
    analytics.Init();
    analytics.OnMapEvent("map1", "2");
    analytics.OnEvent("GAME_BEHAVIOR_DATA", "e1");
    analytics.OnMapEvent("map2", "3");
    analytics.OnStageFail("m9");
    auto lines = Lines();
    // One account line from Init plus the four calls above. ASSERT stops here on a short file,
    // before lines[3] and lines[4] are indexed.
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::string> events;
    for (const auto& line : lines) {
        events.push_back(line["event"]);
        for (const char* field : {"event", "params", "account", "channel", "time_ms"}) EXPECT_TRUE(line.contains(field)) << field;
        EXPECT_EQ(line["channel"], Config::ANALYTICS_CHANNEL);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"account", "EnterMap", "GAME_BEHAVIOR_DATA", "EnterMap", "mission_failed"}));
    EXPECT_EQ(lines[3]["params"]["EnterMap"], "map2|3");
    // OnStageFail was given no cause, yet the key must be there: a missing key would read as null,
    // which does not equal "".
    EXPECT_EQ(lines[4]["params"]["cause"], "");
}

TEST_F(AnalyticsTest, TheApplicationKeyIsCheckedButNeverWrittenOut) {
    const std::string oldKey = Config::ANALYTICS_KEY;
    auto& analytics = DataAnalyticsManager::GetInstance();
    // The first key has 32 characters and passes without a warning; the second has 31 and gives
    // exactly one.
    for (const std::string key : {"5EDFD6CB6E78CA0B1F90FCBEC62997D7", "secret-not-hex-0123456789abcdef"}) {
        Config::ANALYTICS_KEY = key;
        testsupport::LogCapture log;
        analytics.Init();
        analytics.OnMapEvent("map2", "4");
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), key.size() == 32 ? 0u : 1u) << key;
        for (const auto& line : log.lines) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        std::ifstream in(dir.Path("analytics.jsonl"));
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find(key), std::string::npos);
    }
    // The body above uses only EXPECT, which does not return early, so the old key is put back
    // even when a check fails.
    Config::ANALYTICS_KEY = oldKey;
}

TEST_F(AnalyticsTest, AFailedWriteIsLoggedAndPlayGoesOn) {
    auto& analytics = DataAnalyticsManager::GetInstance();
    dir.Write("blocker", "a file where the data directory should be");
    // A path below a regular file cannot be opened, so each write fails.
    Config::DATA_ROOT = dir.Path("blocker") + "/";
    testsupport::LogCapture log;
    analytics.Init();
    analytics.OnMapEvent("map2", "3");
    size_t unwritten = 0;
    // rfind with position 0 matches only at the start of the line; the comparison adds 1 or 0.
    for (const std::string& line : log.Texts(platform::LogLevel::Warning))
        unwritten += line.rfind("analytics event not written", 0) == 0;
    EXPECT_EQ(unwritten, 2u);  // the account line and the event
    Config::DATA_ROOT = dir.Path() + "/";
    analytics.Init();
    analytics.OnEvent("GAME_BEHAVIOR_DATA", "e7");
    EXPECT_EQ(Lines().back()["params"]["GAME_BEHAVIOR_DATA"], "e7");
}

TEST(AdManager, AnswersEveryShowAndIsReadyOnceLoaded) {
    testsupport::ServicesWorld world;
    std::vector<std::pair<AdType, AdCloseType>> outcomes;
    auto record = [&](AdType type, AdCloseType close) { outcomes.emplace_back(type, close); };
    AdManager& ads = AdManager::GetInstance();
    ads.Init();
    EXPECT_FALSE(ads.IsRewardAdReady());
    ads.ShowRewardAd(record);  // nothing loaded yet
    // Checked without advancing a frame: a show with no ad loaded is answered inside the call.
    EXPECT_EQ(outcomes, (std::vector<std::pair<AdType, AdCloseType>>{{AdType::REWARD, AdCloseType::LOAD_FAILED}}));
    ads.Init();  // a fresh start
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_TRUE(ads.IsRewardAdReady());
    EXPECT_EQ(ads.Controller()->RewardedAd()->UnitId(), Config::AD_UNIT_REWARDED);
    ads.ShowRewardAd(record);
    world.Frames(1);
    ASSERT_NE(LocalAd::OnScreen(), nullptr);
    world.Seconds(LocalAd::kRewardedSeconds);
    // Had the second show gone unanswered, back() would still be LOAD_FAILED and this would fail.
    EXPECT_EQ(outcomes.back(), std::make_pair(AdType::REWARD, AdCloseType::FINISHED));
}

}  // namespace
