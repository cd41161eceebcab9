/*
 * Gives the game one access point to advertising and forwards its calls to a controller built in
 * Init. Before Init there is no controller: the show calls that take a callback answer LOAD_FAILED
 * at once, while the banner and loading calls do nothing.
 */
#include "services/AdManager.h"

#include <cctype>

#include "platform/Log.h"
#include "services/AdNetworkController.h"
#include "services/LocalAdNetwork.h"
#include "shell/Config.h"

namespace {
bool IsHexId(const std::string& text) {
    if (text.size() != 32) return false;
    // The cast matters because isxdigit is undefined for negative char values other than EOF.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

AdManager& AdManager::GetInstance() {
    static AdManager instance;
    return instance;
}

void AdManager::Init() {
    // A malformed id only logs a warning; start-up continues with it unchanged.
    if (!IsHexId(Config::AD_TEST_DEVICE_ID))
        platform::LogWarning("setting AD_TEST_DEVICE_ID is not 32 hexadecimal digits; requests name it as it is");
    auto network = std::make_shared<LocalAdNetwork>(
        "local ad network", FailurePlan::Parse("AD_LOAD_FAILURE", Config::AD_LOAD_FAILURE),
        FailurePlan::Parse("AD_SHOW_FAILURE", Config::AD_SHOW_FAILURE));
    // Assigning the new controller directly would construct it first and destroy the old one
    // afterwards.
    adControllerBase.reset();  // its advertisements go before the new controller's
    adControllerBase = std::make_unique<AdNetworkController>(
        network, AdNetworkController::Settings{Config::AD_UNIT_REWARDED, Config::AD_UNIT_INTERSTITIAL,
                                               Config::AD_UNIT_BANNER, Config::AD_TEST_DEVICE_ID});
    adControllerBase->Init();
}

void AdManager::ShowRewardAd(AdCallback callback) {
    if (!adControllerBase) {
        // Not started: the caller still hears the outcome.
        if (callback) callback(AdType::REWARD, AdCloseType::LOAD_FAILED);
        return;
    }
    adControllerBase->ShowRewardAd(std::move(callback));
}

void AdManager::ShowInterstitialAd(AdCallback callback) {
    // The callback runs inside this call, before it returns, so callers must be ready for an
    // immediate outcome.
    if (!adControllerBase) {
        if (callback) callback(AdType::INTERSTITIAL, AdCloseType::LOAD_FAILED);
        return;
    }
    adControllerBase->ShowInterstitialAd(std::move(callback));
}

void AdManager::ShowBannerAd() {
    if (adControllerBase) adControllerBase->ShowBannerAd();
}

void AdManager::ClearBannerAd() {
    if (adControllerBase) adControllerBase->ClearBannerAd();
}

void AdManager::CheckLoadAd() {
    if (adControllerBase) adControllerBase->CheckLoadAd();
}

bool AdManager::IsRewardAdReady() const {
    const AdNetworkController* controller = Controller();
    // The checks run left to right, so a missing controller or an empty rewarded slot gives false
    // without being dereferenced.
    return controller && controller->RewardedAd() && controller->RewardedAd()->IsLoaded();
}

// The downcast holds because Init stores nothing but an AdNetworkController here; another
// controller type would break it. A null pointer stays null.
AdNetworkController* AdManager::Controller() const { return static_cast<AdNetworkController*>(adControllerBase.get()); }
