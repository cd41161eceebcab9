#pragma once
// The game's facade over the advertising network. Its controller keeps the outcome callback of
// the showing in progress and reports how the advertisement ended.
#include <memory>

#include "services/AdControllerBase.h"

class AdNetworkController;

class AdManager {
public:
    static AdManager& GetInstance();

    // Creates the controller (over the local advertising network) and starts it.
    void Init();
    // The outcome reaches callback once: FINISHED (watched to the end, the reward is earned),
    // CLOSE (closed early, or an interstitial closed) or LOAD_FAILED (nothing could be shown).
    // A show call made while another showing waits replaces that showing's callback.
    void ShowRewardAd(AdCallback callback);
    void ShowInterstitialAd(AdCallback callback);
    void ShowBannerAd();
    void ClearBannerAd();
    void CheckLoadAd();

    // Whether a rewarded advertisement is loaded and could be shown now.
    bool IsRewardAdReady() const;
    // The controller, for the automation state and tests; nullptr before Init.
    AdNetworkController* Controller() const;

private:
    AdManager() = default;
    std::unique_ptr<AdControllerBase> adControllerBase;
};
