/*
 * Tracks the one showing in progress and turns advertisement events into a single outcome for its
 * caller. A show call stores the callback and its kind, then the derived controller shows the
 * advertisement; a later event of that kind reports the outcome, uses up the callback and clears
 * the advertisement. Closing also loads a replacement.
 */
#include "services/AdControllerBase.h"

#include "platform/Log.h"

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::NONE: return "NONE";
        case AdType::BANNER: return "BANNER";
        case AdType::INTERSTITIAL: return "INTERSTITIAL";
        case AdType::REWARD: return "REWARD";
    }
    return "NONE";
}

const char* AdCloseTypeName(AdCloseType type) {
    switch (type) {
        case AdCloseType::NONE: return "NONE";
        case AdCloseType::LOAD_FAILED: return "LOAD_FAILED";
        case AdCloseType::CLOSE: return "CLOSE";
        case AdCloseType::FINISHED: return "FINISHED";
    }
    return "NONE";
}

// The callback is stored before showing because the show can fail at once and report from inside
// the call.
void AdControllerBase::ShowInterstitialAd(AdCallback callback) {
    adCallback = std::move(callback);
    mCallbackType = AdType::INTERSTITIAL;
    ShowInterstitialAd();
}

void AdControllerBase::ShowRewardAd(AdCallback callback) {
    adCallback = std::move(callback);
    mCallbackType = AdType::REWARD;
    ShowRewardAd();
}

void AdControllerBase::HandleRewardedAdLoaded(AdType) { platform::LogInfo("HandleRewardedAdLoaded"); }

void AdControllerBase::HandleRewardedAdOpening(AdType) { platform::LogInfo("HandleRewardedAdOpening"); }

// Report comes before ClearKind, since clearing a kind may drop its callback through
// DropCallbackOf and the outcome would be lost.
void AdControllerBase::HandleRewardedAdFailedToLoad(AdType type) {
    platform::LogInfo("HandleRewardedAdFailedToLoad");
    Report(type, AdCloseType::LOAD_FAILED);
    ClearKind(type);
    OnKindUnavailable(type);
}

void AdControllerBase::HandleRewardedAdFailedToShow(AdType type) {
    platform::LogInfo("HandleRewardedAdFailedToShow");
    Report(type, AdCloseType::LOAD_FAILED);
    ClearKind(type);
    OnKindUnavailable(type);
}

// FINISHED uses up the callback, so the close event that follows finds none and does not add a
// CLOSE for the same showing.
void AdControllerBase::HandleUserEarnedReward(AdType type) {
    platform::LogInfo("HandleUserEarnedReward");
    Report(type, AdCloseType::FINISHED);
    ClearKind(type);
}

void AdControllerBase::HandleRewardedAdClosed(AdType type) {
    platform::LogInfo("HandleRewardedAdClosed");
    Report(type, AdCloseType::CLOSE);
    ClearKind(type);
    if (type == AdType::REWARD) CreateAndLoadRewardedAd();
    else if (type == AdType::INTERSTITIAL) CreateAndLoadInterstitialAd();
}

void AdControllerBase::DropCallbackOf(AdType type) {
    if (mCallbackType != type) return;
    adCallback = nullptr;
    mCallbackType = AdType::NONE;
}

void AdControllerBase::Report(AdType type, AdCloseType close) {
    // An INTERSTITIAL load failure during a REWARD showing stops here and leaves the waiting
    // callback in place.
    if (!adCallback || mCallbackType != type) return;
    // Taken first: the callback may start the next showing, which stores a new one.
    AdCallback callback = std::move(adCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    adCallback = nullptr;
    mCallbackType = AdType::NONE;
    callback(type, close);
}

void AdControllerBase::ClearKind(AdType type) {
    if (type == AdType::REWARD) ClearRewardAd();
    else if (type == AdType::INTERSTITIAL) ClearInterstitialAd();
}
