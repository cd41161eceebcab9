#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../data/DataTestSupport.h"
#include "platform/Preferences.h"
#include "services/AdManager.h"
#include "services/DataAnalyticsManager.h"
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
        Config::DATA_ROOT = oldDataRoot;
        platform::Preferences::GetInstance().DeleteAll();
    }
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
    EXPECT_EQ(lines[1]["params"]["EnterMap"], "map2|3");
    EXPECT_EQ(lines[2]["params"]["GAME_BEHAVIOR_DATA"], "e7");
    for (const auto& line : lines) EXPECT_EQ(line["account"], account);

    analytics.Init();  // a later start keeps the same device id
    EXPECT_EQ(analytics.AccountId(), account);
}

TEST(AdManager, LocalStandInReportsLoadFailedOnce) {
    AdManager::GetInstance().Init();
    std::vector<std::pair<AdType, AdCloseType>> outcomes;
    AdManager::GetInstance().ShowRewardAd([&](AdType type, AdCloseType close) { outcomes.emplace_back(type, close); });
    AdManager::GetInstance().ShowInterstitialAd([&](AdType type, AdCloseType close) { outcomes.emplace_back(type, close); });
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], std::make_pair(AdType::REWARD, AdCloseType::LOAD_FAILED));
    EXPECT_EQ(outcomes[1], std::make_pair(AdType::INTERSTITIAL, AdCloseType::LOAD_FAILED));
}

}  // namespace
