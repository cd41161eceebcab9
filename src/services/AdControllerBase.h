#pragma once
// What the advertising facade drives: one controller per run that keeps a rewarded and an
// interstitial advertisement ready and reports how a showing ended to the caller's callback.
#include <functional>

enum class AdType { NONE = 0, BANNER = 1, INTERSTITIAL = 2, REWARD = 3 };
enum class AdCloseType { NONE = 0, LOAD_FAILED = 1, CLOSE = 2, FINISHED = 3 };
using AdCallback = std::function<void(AdType, AdCloseType)>;

const char* AdTypeName(AdType type);
const char* AdCloseTypeName(AdCloseType type);

class AdControllerBase {
public:
    virtual ~AdControllerBase() = default;
    virtual void Init() = 0;
    virtual void ShowBannerAd() = 0;
    virtual void CheckLoadAd() = 0;
    virtual void ClearRewardAd() = 0;
    virtual void ClearBannerAd() = 0;
    virtual void ClearInterstitialAd() = 0;
    virtual void CreateAndLoadRewardedAd() = 0;
    virtual void CreateAndLoadInterstitialAd() = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowRewardAd() = 0;

    // Store the callback of this showing (replacing one still in progress), then show.
    void ShowInterstitialAd(AdCallback callback);
    void ShowRewardAd(AdCallback callback);

    // The network's events, each naming the kind of advertisement it came from.
    void HandleRewardedAdLoaded(AdType type);
    void HandleRewardedAdOpening(AdType type);
    void HandleRewardedAdFailedToLoad(AdType type);
    void HandleRewardedAdFailedToShow(AdType type);
    void HandleUserEarnedReward(AdType type);
    void HandleRewardedAdClosed(AdType type);

    // The callback of the showing in progress, or none.
    AdCallback adCallback;
    // The kind that callback was given for: a handler calls it (and a clear drops it) only for
    // events of that kind, so a background load of the other kind cannot end a showing.
    AdType CallbackType() const { return adCallback ? mCallbackType : AdType::NONE; }

protected:
    // Drops the callback when it belongs to that kind (part of clearing a kind).
    void DropCallbackOf(AdType type);
    // A handler ended with LOAD_FAILED and the kind stays unavailable until loaded again.
    virtual void OnKindUnavailable(AdType /*type*/) {}

private:
    void Report(AdType type, AdCloseType close);
    void ClearKind(AdType type);

    AdType mCallbackType = AdType::NONE;
};
