#pragma once
// The game's facade over the advertising network. Its controller keeps the outcome callback of
// the showing in progress and reports how the advertisement ended.
#include <functional>
#include <memory>

enum class AdType { NONE = 0, BANNER = 1, INTERSTITIAL = 2, REWARD = 3 };
enum class AdCloseType { NONE = 0, LOAD_FAILED = 1, CLOSE = 2, FINISHED = 3 };
using AdCallback = std::function<void(AdType, AdCloseType)>;

class AdControllerBase {
public:
    virtual ~AdControllerBase() = default;
    virtual void Init() = 0;
    virtual void ShowBannerAd() = 0;
    virtual void CheckLoadAd() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowRewardAd() = 0;
    AdCallback adCallback;
};

class AdManager {
public:
    static AdManager& GetInstance();

    // Creates the controller (the local stand-in of the network) and starts it.
    void Init();
    void ShowRewardAd(AdCallback callback);
    void ShowInterstitialAd(AdCallback callback);
    void ShowBannerAd();
    void CheckLoadAd();

private:
    AdManager() = default;
    std::unique_ptr<AdControllerBase> adControllerBase;
};
