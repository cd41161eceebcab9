// The advertising controller over the local advertising network: every handler row, driven by
// real showings on a UI root, and the outcomes the advertising spot relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "../data/DataTestSupport.h"
#include "ServicesTestSupport.h"
#include "services/AdNetworkController.h"
#include "services/AdOverlay.h"
#include "services/LocalAdNetwork.h"

namespace {

using Outcome = std::pair<AdType, AdCloseType>;
// Handed to the controller in its settings and expected back unchanged in the request of a loaded
// advertisement.
constexpr const char* kDevice = "0123456789ABCDEF0123456789ABCDEF";

// Sets up a controller on a local network and a UI world whose time moves only when a test
// advances it. Members are destroyed in reverse order, so the controller goes before the network,
// the log capture and the world it was using.
class AdNetworkControllerTest : public ::testing::Test {
protected:
    // The two settings decide which load and which show requests fail, so a test can produce a
    // given failure on purpose. On return the two loads of the start have ended, well or badly;
    // the extra 0.1 s carries the clock past the load time.
    void Start(const std::string& loadFailures = "never", const std::string& showFailures = "never") {
        network = std::make_shared<LocalAdNetwork>("test ad network", FailurePlan::Parse("load", loadFailures),
                                                   FailurePlan::Parse("show", showFailures));
        controller = std::make_unique<AdNetworkController>(
            network, AdNetworkController::Settings{"unit-reward", "unit-interstitial", "unit-banner", kDevice});
        controller->Init();
        world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    }
    // The callback keeps a reference, so the vector must live for as long as the controller can
    // still call it. Each call appends, which makes a repeated report visible as a second entry.
    AdCallback Record(std::vector<Outcome>& into) {
        return [&into](AdType type, AdCloseType close) { into.emplace_back(type, close); };
    }
    // Null when no overlay is up. A button that exists but is hidden is still returned, so tests
    // check separately whether it is active.
    platform::ui::Node* CloseButton() {
        platform::ui::Node* overlay = world.Overlay("AdOverlay");
        return overlay ? overlay->GetBehaviour<AdOverlay>()->CloseButton() : nullptr;
    }
    // The handler lines of the log, in order.
    std::vector<std::string> Handlers() const {
        // Picks out the handler, loading and retry lines and passes over the rest, so that other
        // messages do not break the expected sequences.
        std::vector<std::string> names;
        for (const auto& line : log.lines)
            if (line.text.rfind("Handle", 0) == 0 || line.text.rfind("CreateAndLoad", 0) == 0 || line.text == "CheckLoadAd")
                names.push_back(line.text);
        return names;
    }
    size_t CountLog(const std::string& text) const {
        // Matches the complete text and counts from the start of the capture, or from the last
        // time a test cleared the lines.
        return static_cast<size_t>(std::count_if(log.lines.begin(), log.lines.end(), [&](const auto& l) { return l.text == text; }));
    }

    testsupport::ServicesWorld world;
    testsupport::LogCapture log;
    std::shared_ptr<LocalAdNetwork> network;
    std::unique_ptr<AdNetworkController> controller;
    std::vector<Outcome> outcomes;
};

// Both loads are requested before either answer arrives. The interstitial logs under the same
// handler name as the rewarded one, which is why "HandleRewardedAdLoaded" is expected twice.
TEST_F(AdNetworkControllerTest, StartLoadsOneOfEachKindWithTheTestDevice) {
    Start();
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"CreateAndLoadRewardedAd", "CreateAndLoadInterstitialAd",
                                                   "HandleRewardedAdLoaded", "HandleRewardedAdLoaded"}));
    ASSERT_TRUE(controller->RewardedAd() && controller->RewardedAd()->IsLoaded());
    ASSERT_TRUE(controller->InterstitialAd() && controller->InterstitialAd()->IsLoaded());
    EXPECT_EQ(controller->RewardedAd()->UnitId(), "unit-reward");
    EXPECT_EQ(controller->RewardedAd()->Request().testDeviceId, kDevice);
    // A retry is planned only after a failure, and here both loads succeeded.
    EXPECT_FALSE(controller->RetryScheduled());
}

// Built by hand instead of through Start, which would already have waited for the loads. Default
// plans let the requests succeed.
TEST_F(AdNetworkControllerTest, LoadingTakesGameTimeNotACall) {
    network = std::make_shared<LocalAdNetwork>("test ad network", FailurePlan(), FailurePlan());
    controller = std::make_unique<AdNetworkController>(network, AdNetworkController::Settings{"r", "i", "b", kDevice});
    controller->Init();
    world.Frames(1);  // the network reports its start
    ASSERT_TRUE(controller->RewardedAd());
    EXPECT_EQ(controller->RewardedAd()->GetState(), LocalAd::State::Loading);
    world.Seconds(LocalAd::kLoadSeconds - 0.2f);
    EXPECT_EQ(controller->RewardedAd()->GetState(), LocalAd::State::Loading);
    // In total 0.1 s past the load time: -0.2 from the step before, +0.3 here.
    world.Seconds(0.3f);
    EXPECT_TRUE(controller->RewardedAd()->IsLoaded());
}

// The rows of the handler table, each produced on purpose through the network.
struct ShowingCase {
    const char* name;
    const char* loadFailures;
    const char* showFailures;
    float watchSeconds;  // before the close button is tapped; < 0: no tap
    std::vector<Outcome> expected;
    std::vector<std::string> handlers;  // after the start
    // Whether a loaded rewarded advertisement must be ready again at the end; if not, the
    // controller must hold none.
    bool reloads;
};

class RewardedShowing : public AdNetworkControllerTest, public ::testing::WithParamInterface<ShowingCase> {};

TEST_P(RewardedShowing, ReportsItsOutcomeOnceAndReloadsAsTheTableSays) {
    const ShowingCase& c = GetParam();
    Start(c.loadFailures, c.showFailures);
    // Drops the lines of the start, so the expected handlers cover the showing alone.
    log.lines.clear();
    controller->ShowRewardAd(Record(outcomes));
    world.Frames(2);
    if (c.watchSeconds >= 0) {
        world.Seconds(c.watchSeconds);
        ASSERT_NE(CloseButton(), nullptr) << c.name;
        world.Tap(CloseButton());
        world.Frames(1);
    }
    // Leaves enough time for a replacement to load, if one was requested.
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    // Comparing the complete list also proves that the outcome came once: after a reward, the
    // later close must not add a CLOSE behind FINISHED.
    EXPECT_EQ(outcomes, c.expected) << c.name;
    EXPECT_EQ(Handlers(), c.handlers) << c.name;
    EXPECT_EQ(world.Overlay("AdOverlay"), nullptr) << c.name;
    EXPECT_EQ(controller->RewardedAd() != nullptr, c.reloads) << c.name;
    if (c.reloads) {
        EXPECT_TRUE(controller->RewardedAd()->IsLoaded()) << c.name;
    }
    // The callback must be released once it has been answered, so that a later event cannot reach
    // it.
    EXPECT_FALSE(controller->adCallback) << c.name;
}

// A closed advertisement is replaced at once, but one that failed to show or load is not: those
// rows expect no "CreateAndLoadRewardedAd" and leave the slot empty. In the last row the load had
// already failed during Start, so its one handler line comes from the attempt to show.
INSTANTIATE_TEST_SUITE_P(
    Rows, RewardedShowing,
    ::testing::Values(
        ShowingCase{"watched to the end, then closed", "never", "never", LocalAd::kRewardedSeconds + 0.5f,
                    {{AdType::REWARD, AdCloseType::FINISHED}},
                    {"HandleRewardedAdOpening", "HandleUserEarnedReward", "HandleRewardedAdClosed",
                     "CreateAndLoadRewardedAd", "HandleRewardedAdLoaded"},
                    true},
        ShowingCase{"closed early", "never", "never", 3.0f,
                    {{AdType::REWARD, AdCloseType::CLOSE}},
                    {"HandleRewardedAdOpening", "HandleRewardedAdClosed", "CreateAndLoadRewardedAd",
                     "HandleRewardedAdLoaded"},
                    true},
        ShowingCase{"failed to show", "never", "always", -1,
                    {{AdType::REWARD, AdCloseType::LOAD_FAILED}},
                    {"HandleRewardedAdFailedToShow"},
                    false},
        ShowingCase{"failed to load at start, then tapped", "always", "never", -1,
                    {{AdType::REWARD, AdCloseType::LOAD_FAILED}},
                    {"HandleRewardedAdFailedToLoad"},
                    false}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in these names, so the first row
        // becomes "watched_to_the_end__then_closed". The cast to unsigned char is needed because
        // isalnum is undefined for negative char values.
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// The countdown shows the remaining time rounded up: with half a second left it still reads 1 and
// nothing is reported. One more second passes the end, and FINISHED arrives then, before the
// overlay is closed.
TEST_F(AdNetworkControllerTest, ARewardIsEarnedOnlyAtTheEndOfTheCountdown) {
    Start();
    controller->ShowRewardAd(Record(outcomes));
    world.Frames(1);
    const LocalAd* shown = LocalAd::OnScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Countdown(), 10);
    EXPECT_TRUE(shown->CanClose());  // a rewarded advertisement may be closed at any time
    world.Seconds(LocalAd::kRewardedSeconds - 0.5f);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(shown->Countdown(), 1);
    world.Seconds(1.0f);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::FINISHED}}));
    EXPECT_EQ(shown->Countdown(), 0);
    // The overlay stays until the player closes it, and says the reward is in.
    ASSERT_NE(world.Overlay("AdOverlay"), nullptr);
    EXPECT_EQ(world.Overlay("AdOverlay")->Find("Countdown/Label")->GetText()->GetText(), "奖励已获得");
}

// The button below covers 720 by 1280, and the point tested is its centre. Expecting null is
// stricter than expecting another button: the overlay absorbs the touch instead of letting it fall
// through.
TEST_F(AdNetworkControllerTest, TheOverlayTakesEveryTouchWhileShown) {
    Start();
    auto below = platform::ui::Node::Create("Below");
    below->size = {720, 1280};
    below->AddButton().parameter = "below";
    world.ui.Root().AddChild(below);
    controller->ShowRewardAd(Record(outcomes));
    world.Frames(1);
    EXPECT_NE(world.ui.ButtonAt({360, 640}), below.get());
    EXPECT_EQ(world.ui.ButtonAt({360, 640}), nullptr);
}

TEST_F(AdNetworkControllerTest, AnInterstitialClosesOnlyAfterItsCountdownAndReportsClose) {
    Start();
    controller->ShowInterstitialAd(Record(outcomes));
    world.Frames(1);
    ASSERT_NE(LocalAd::OnScreen(), nullptr);
    // Unlike a rewarded advertisement, which can be closed early, this one keeps its close button
    // hidden until the countdown has run out.
    EXPECT_FALSE(LocalAd::OnScreen()->CanClose());
    EXPECT_FALSE(CloseButton()->ActiveSelf());
    world.Tap(CloseButton());
    world.Frames(1);
    EXPECT_NE(world.Overlay("AdOverlay"), nullptr) << "a hidden close button takes no tap";
    world.Seconds(LocalAd::kInterstitialSeconds);
    ASSERT_TRUE(CloseButton()->ActiveSelf());
    world.Tap(CloseButton());
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    // An interstitial has nothing to earn, so even one watched to the end reports CLOSE and not
    // FINISHED.
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::INTERSTITIAL, AdCloseType::CLOSE}}));
    EXPECT_TRUE(controller->InterstitialAd() && controller->InterstitialAd()->IsLoaded());
}

TEST_F(AdNetworkControllerTest, ShowingBeforeAnythingLoadedWarnsAndFails) {
    network = std::make_shared<LocalAdNetwork>("test ad network", FailurePlan(), FailurePlan());
    controller = std::make_unique<AdNetworkController>(network, AdNetworkController::Settings{"r", "i", "b", kDevice});
    controller->Init();
    world.Frames(1);  // loading, not loaded
    controller->ShowRewardAd(Record(outcomes));
    controller->ShowInterstitialAd(Record(outcomes));
    // No frame runs between the calls and this check, so both refusals must have been reported
    // from within the show calls.
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::LOAD_FAILED},
                                              {AdType::INTERSTITIAL, AdCloseType::LOAD_FAILED}}));
    // Both kinds log the same warning text, so it stands here twice.
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning),
              (std::vector<std::string>{"播放奖励广告失败：广告未加载", "播放奖励广告失败：广告未加载"}));
    // The advertisements that were still loading are dropped; their late "loaded" is ignored.
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_EQ(controller->RewardedAd(), nullptr);
    EXPECT_EQ(CountLog("HandleRewardedAdLoaded"), 0u);
}

TEST_F(AdNetworkControllerTest, ASecondTapAfterAFailedLoadFailsWithoutLoading) {
    Start("always");
    // The baseline after the start; an equal count below proves that tapping requests no load.
    // Loading again is left to the timed retry.
    const int requests = network->LoadRequests();
    controller->ShowRewardAd(Record(outcomes));
    controller->ShowRewardAd(Record(outcomes));
    EXPECT_EQ(outcomes.size(), 2u);
    for (const Outcome& outcome : outcomes) EXPECT_EQ(outcome.second, AdCloseType::LOAD_FAILED);
    EXPECT_EQ(network->LoadRequests(), requests);
    EXPECT_EQ(CountLog("CreateAndLoadRewardedAd"), 1u);  // only the one at start
}

// Each failed round doubles the wait from 30 s up to a limit: 480 would become 960 but is held at
// 600. Seven rounds are run so that the limit is seen twice.
TEST_F(AdNetworkControllerTest, AfterFailuresCheckLoadAdRetriesWithAGrowingDelay) {
    Start("always");
    ASSERT_TRUE(controller->RetryScheduled());
    std::vector<float> delays;
    for (int i = 0; i < 7; ++i) {
        delays.push_back(controller->RetryDelay());
        size_t checks = CountLog("CheckLoadAd");
        // Stops one second short of the due time, so the next step covers that second plus the
        // load time, enough for the check and the failure that sets the following delay.
        world.Seconds(controller->RetryDelay() - 1.0f, 0.5f);
        EXPECT_EQ(CountLog("CheckLoadAd"), checks) << "not before its time";
        world.Seconds(1.0f + LocalAd::kLoadSeconds, 0.5f);  // the check, and its load failing again
        EXPECT_EQ(CountLog("CheckLoadAd"), checks + 1);
    }
    EXPECT_EQ(delays, (std::vector<float>{30, 60, 120, 240, 480, 600, 600}));
}

TEST_F(AdNetworkControllerTest, ALoadThatSucceedsAfterAFailureEndsTheBackOff) {
    // Every second load fails: at start the rewarded one loads and the interstitial fails; the
    // retry 30 s later loads it. A failure after that waits 30 s again, not 60.
    Start("every 2", "always");
    // Request 1 is the rewarded load and succeeds, request 2 is the interstitial and fails. The
    // retry makes request 3, which succeeds again.
    EXPECT_EQ(controller->InterstitialAd(), nullptr);
    EXPECT_EQ(controller->RetryDelay(), 30);
    world.Seconds(AdNetworkController::kFirstRetrySeconds + LocalAd::kLoadSeconds + 0.5f, 0.5f);
    ASSERT_TRUE(controller->InterstitialAd() && controller->InterstitialAd()->IsLoaded());
    EXPECT_FALSE(controller->RetryScheduled());
    // Showings are set to fail here, which gives a fresh failure after the successful load and so
    // reveals where the delay starts again.
    controller->ShowInterstitialAd(Record(outcomes));
    world.Frames(1);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::INTERSTITIAL, AdCloseType::LOAD_FAILED}}));
    EXPECT_TRUE(controller->RetryScheduled());
    EXPECT_EQ(controller->RetryDelay(), 30);
}

TEST_F(AdNetworkControllerTest, EventsOfADroppedAdvertisementNeverReachALaterCallback) {
    Start();
    // Each caller gets its own list, so an outcome delivered to the wrong one can be seen.
    std::vector<Outcome> first, second;
    controller->ShowRewardAd(Record(first));
    world.Frames(1);
    // A second show while the first is on screen: the advertisement is not "loaded" any more,
    // so the second caller hears LOAD_FAILED and the kind is dropped.
    controller->ShowRewardAd(Record(second));
    EXPECT_EQ(second, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::LOAD_FAILED}}));
    std::vector<Outcome> third;
    controller->ShowInterstitialAd(Record(third));  // refused: one advertisement on screen at a time
    world.Frames(2);
    EXPECT_EQ(third, (std::vector<Outcome>{{AdType::INTERSTITIAL, AdCloseType::LOAD_FAILED}}));
    // The first showing goes on to the end; its earned and closed reach nobody.
    world.Seconds(LocalAd::kRewardedSeconds + 0.5f);
    // Dropped by the controller does not mean gone from the screen: the overlay still runs and can
    // be closed.
    world.Tap(CloseButton());
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    // The first caller hears nothing at all, as the second show replaced its callback before the
    // advertisement had ended.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(third.size(), 1u);
    // Its close still loads the next rewarded advertisement, since nothing took its place.
    ASSERT_NE(controller->RewardedAd(), nullptr);
    EXPECT_TRUE(controller->RewardedAd()->IsLoaded());
}

TEST_F(AdNetworkControllerTest, TheCloseOfADroppedAdvertisementLeavesTheOneThatTookItsPlace) {
    Start();
    std::vector<Outcome> first, second;
    controller->ShowRewardAd(Record(first));
    world.Frames(1);
    controller->ShowRewardAd(Record(second));  // drops the one on screen
    // Called directly, so the test need not wait for the timed retry.
    controller->CheckLoadAd();                  // and a new one loads meanwhile
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    const LocalAd* successor = controller->RewardedAd();
    ASSERT_TRUE(successor && successor->IsLoaded());
    // Taken once the successor has loaded. An equal count at the end shows that closing the old
    // advertisement requested no further load, which would have thrown away one that was ready.
    const int requests = network->LoadRequests();
    world.Seconds(LocalAd::kRewardedSeconds);
    world.Tap(CloseButton());
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_EQ(controller->RewardedAd(), successor);
    EXPECT_TRUE(successor->IsLoaded());
    EXPECT_EQ(network->LoadRequests(), requests);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::LOAD_FAILED}}));
}

// The third request is the extra interstitial load, made while the rewarded advertisement is
// showing. Its failure logs under the same handler name as a rewarded one, so the name cannot
// decide who is told; the running showing must keep its callback and still end with FINISHED.
TEST_F(AdNetworkControllerTest, ABackgroundFailureOfTheOtherKindDoesNotEndTheShowing) {
    Start("every 3");  // loads 1 and 2 at start succeed, the third fails
    controller->ShowRewardAd(Record(outcomes));
    world.Frames(1);
    controller->CreateAndLoadInterstitialAd();
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_EQ(CountLog("HandleRewardedAdFailedToLoad"), 1u);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(controller->CallbackType(), AdType::REWARD);
    world.Seconds(LocalAd::kRewardedSeconds);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::FINISHED}}));
}

// The controller has to let go of the finished callback without also clearing the one that the
// nested show call has just set. CallbackType being INTERSTITIAL at the end shows that the new one
// survived.
TEST_F(AdNetworkControllerTest, ACallbackMayStartTheNextShowing) {
    Start();
    std::vector<Outcome> later;
    controller->ShowRewardAd([&](AdType type, AdCloseType close) {
        outcomes.emplace_back(type, close);
        controller->ShowInterstitialAd(Record(later));
    });
    world.Frames(1);
    world.Tap(CloseButton());  // early: CLOSE, and the interstitial starts from inside the callback
    world.Frames(2);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{AdType::REWARD, AdCloseType::CLOSE}}));
    ASSERT_NE(LocalAd::OnScreen(), nullptr);
    EXPECT_EQ(LocalAd::OnScreen()->Format(), LocalAdFormat::Interstitial);
    EXPECT_EQ(controller->CallbackType(), AdType::INTERSTITIAL);
}

TEST_F(AdNetworkControllerTest, TheBannerShowsAtTheTopOnceLoadedAndGoesWhenCleared) {
    Start();
    controller->ShowBannerAd();
    // The request returns before the banner has loaded. It then appears by itself, without a
    // second call.
    EXPECT_EQ(world.Overlay("AdBanner"), nullptr);
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    platform::ui::Node* banner = world.Overlay("AdBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->ScreenRect().y, 0);
    EXPECT_EQ(banner->ScreenRect().w, 720);
    EXPECT_EQ(controller->BannerView()->UnitId(), "unit-banner");
    controller->ClearBannerAd();
    world.Frames(1);
    EXPECT_EQ(world.Overlay("AdBanner"), nullptr);
    EXPECT_EQ(controller->BannerView(), nullptr);
}

TEST_F(AdNetworkControllerTest, AControllerGoneWhileItsAdvertisementIsShownIsNotCalled) {
    Start();
    controller->ShowRewardAd(Record(outcomes));
    world.Frames(1);
    // Destroys the controller in the middle of a showing. The time then runs past the end of the
    // countdown, where the reward would otherwise have been reported through the recorded
    // callback.
    controller.reset();
    world.Seconds(LocalAd::kRewardedSeconds + 0.5f);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(world.Overlay("AdOverlay"), nullptr) << "its advertisements leave the screen with it";
}

TEST(FailurePlan, ReadsItsSettingWords) {
    struct Case {
        const char* text;
        std::vector<bool> fails;  // the first six requests
        bool warns;
    };
    // "every N" fails each Nth request, so "every 3" fails the third and the sixth, and "every 1"
    // is the same as "always". A count of zero or less, a count that is no number and an unknown
    // word each give a plan that never fails, plus one warning. An empty setting means "never" and
    // does not warn.
    const Case cases[] = {
        {"never", {false, false, false, false, false, false}, false},
        {"", {false, false, false, false, false, false}, false},
        {"always", {true, true, true, true, true, true}, false},
        {"every 3", {false, false, true, false, false, true}, false},
        {"every 1", {true, true, true, true, true, true}, false},
        {"every 0", {false, false, false, false, false, false}, true},
        {"sometimes", {false, false, false, false, false, false}, true},
        {"every x", {false, false, false, false, false, false}, true},
        {"every -2", {false, false, false, false, false, false}, true},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a warning from one setting is not counted for the
        // next.
        testsupport::LogCapture log;
        FailurePlan plan = FailurePlan::Parse("AD_LOAD_FAILURE", c.text);
        std::vector<bool> fails;
        // Each call stands for one request and moves the plan's count on, so the order of the
        // calls decides the result.
        for (int i = 0; i < 6; ++i) fails.push_back(plan.NextFails());
        EXPECT_EQ(fails, c.fails) << c.text;
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), c.warns ? 1u : 0u) << c.text;
    }
}

}  // namespace
