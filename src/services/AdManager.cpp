#include "services/AdManager.h"

#include "platform/Log.h"
#include "shell/Config.h"

namespace {

// The desktop build has no advertising network: every request ends as "load failed", reported
// once, so callers that wait for an outcome are never left waiting.
class LocalAdController : public AdControllerBase {
public:
    void Init() override { platform::LogInfo("ads: local stand-in, reward unit " + Config::AD_UNIT_REWARDED); }
    void ShowBannerAd() override {}
    void CheckLoadAd() override {}
    void ShowInterstitialAd() override { Report(AdType::INTERSTITIAL); }
    void ShowRewardAd() override { Report(AdType::REWARD); }

private:
    void Report(AdType type) {
        AdCallback callback = std::move(adCallback);
        adCallback = nullptr;
        if (callback) callback(type, AdCloseType::LOAD_FAILED);
    }
};

}  // namespace

AdManager& AdManager::GetInstance() {
    static AdManager instance;
    return instance;
}

void AdManager::Init() {
    adControllerBase = std::make_unique<LocalAdController>();
    adControllerBase->Init();
}

void AdManager::ShowRewardAd(AdCallback callback) {
    if (!adControllerBase) return;
    adControllerBase->adCallback = std::move(callback);
    adControllerBase->ShowRewardAd();
}

void AdManager::ShowInterstitialAd(AdCallback callback) {
    if (!adControllerBase) return;
    adControllerBase->adCallback = std::move(callback);
    adControllerBase->ShowInterstitialAd();
}

void AdManager::ShowBannerAd() {
    if (adControllerBase) adControllerBase->ShowBannerAd();
}

void AdManager::CheckLoadAd() {
    if (adControllerBase) adControllerBase->CheckLoadAd();
}
