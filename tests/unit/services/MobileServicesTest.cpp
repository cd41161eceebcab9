// The settings dialog's interstitial (its own service, beside the advertising facade) and the
// link helper.
#include <gtest/gtest.h>

#include "../data/DataTestSupport.h"
#include "ServicesTestSupport.h"
#include "services/AdOverlay.h"
#include "services/LocalAd.h"
#include "services/MobileServices.h"
#include "services/PlatformHelper.h"
#include "shell/Config.h"

namespace {

TEST(MobileServices, IsReadyOnceLoadedAndLoadsTheNextAfterAShowing) {
    testsupport::ServicesWorld world;
    // Set before Init, which hands the unit id to the interstitial it starts loading.
    Config::MOBILE_AD_UNIT_INTERSTITIAL = "mobile-unit";
    MobileServices& services = MobileServices::GetInstance();
    services.Init();
    EXPECT_FALSE(services.IsInterstitialReady());
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    ASSERT_TRUE(services.IsInterstitialReady());
    EXPECT_EQ(services.Interstitial()->UnitId(), "mobile-unit");

    services.ShowInterstitial();
    world.Frames(1);
    platform::ui::Node* overlay = world.Overlay("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    // The ad on screen is used up: readiness drops as soon as it shows, not when it closes.
    EXPECT_FALSE(services.IsInterstitialReady());
    // The showing has to run its full time before the close button is tapped.
    world.Seconds(LocalAd::kInterstitialSeconds);
    world.Tap(overlay->GetBehaviour<AdOverlay>()->CloseButton());
    world.Frames(1);
    EXPECT_EQ(world.Overlay("AdOverlay"), nullptr);
    EXPECT_FALSE(services.IsInterstitialReady()) << "the next one is loading";
    // Closing the overlay started this load, so the test waits a second full load time without
    // another Init.
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_TRUE(services.IsInterstitialReady());
}

TEST(MobileServices, AFailedLoadIsTriedAgainLater) {
    testsupport::ServicesWorld world;
    Config::MOBILE_AD_LOAD_FAILURE = "every 1";
    MobileServices& services = MobileServices::GetInstance();
    services.Init();
    // Init has already taken the failure plan, so clearing the setting here does not let this
    // run's loads succeed.
    Config::MOBILE_AD_LOAD_FAILURE = "";
    testsupport::LogCapture log;
    world.Seconds(LocalAd::kLoadSeconds + 0.1f);
    EXPECT_FALSE(services.IsInterstitialReady());
    services.ShowInterstitial();  // not ready: logged, nothing shown
    world.Frames(1);
    EXPECT_EQ(world.Overlay("AdOverlay"), nullptr);
    // The failed load and the refused show together leave just one warning, so the failures below
    // are counted by their text, whatever their level.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    // Every load of this run fails; the retry still comes, once per 30 s.
    world.Seconds(MobileServices::kReloadAfterFailureSeconds + LocalAd::kLoadSeconds, 0.5f);
    size_t failures = 0;
    for (const auto& line : log.lines) failures += line.text.find("next try in 30 s") != std::string::npos;
    // The first load fails after kLoadSeconds; the retry starts 30 s later and fails after another
    // kLoadSeconds, which makes two.
    EXPECT_EQ(failures, 2u);
}

TEST(PlatformHelper, OpensOnlyWebAddressesAndOnlyLogsThemWithoutABrowser) {
    testsupport::LogCapture log;
    PlatformHelper::SetBrowserEnabled(false);
    // An accepted address returns true even when no browser is opened.
    EXPECT_TRUE(PlatformHelper::OpenURL("https://example.com/tapmarch?a=1&b=2"));
    EXPECT_EQ(log.Texts(platform::LogLevel::Log).back(), "link (no browser in this run, not opened): https://example.com/tapmarch?a=1&b=2");
    // Refused are an empty address, schemes other than web ones, a space or line break inside the
    // address, and a leading dash.
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b", "http://x\n--y", "-https://x"}) {
        // Cleared each time so that the count of one warning belongs to this address alone.
        log.lines.clear();
        EXPECT_FALSE(PlatformHelper::OpenURL(refused)) << refused;
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u) << refused;
    }
}

}  // namespace
