#include "services/AdNetworkController.h"

#include <algorithm>

#include "platform/Log.h"
#include "services/LocalAdNetwork.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

AdNetworkController::AdNetworkController(std::shared_ptr<LocalAdNetwork> network, Settings settings)
    : mNetwork(std::move(network)), mSettings(std::move(settings)), mLife(std::make_shared<AdNetworkController*>(this)) {}

AdNetworkController::~AdNetworkController() {
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&AdNetworkController::RetryLoad>(this));
    for (auto* ad : {&rewardedAd, &interstitialAd, &bannerView})
        if (*ad) (*ad)->Destroy();
}

void AdNetworkController::Init() {
    mNetwork->Initialize([this] {
        CreateAndLoadRewardedAd();
        CreateAndLoadInterstitialAd();
    });
}

std::shared_ptr<LocalAd>& AdNetworkController::Slot(AdType type) {
    return type == AdType::REWARD ? rewardedAd : interstitialAd;
}

void AdNetworkController::Connect(const std::shared_ptr<LocalAd>& ad, AdType type) {
    std::weak_ptr<AdNetworkController*> life = mLife;
    const LocalAd* source = ad.get();
    // Only the current advertisement of its kind speaks to the handlers: one dropped by a clear
    // or a failed show must not reach the callback of a later showing. Its close still reloads
    // the kind when nothing has taken its place (a rewarded advertisement is cleared when the
    // reward is earned, before the player closes it).
    auto route = [this, life, source, type](void (AdControllerBase::*handler)(AdType)) {
        return [this, life, source, type, handler] {
            if (life.expired()) return;
            if (Slot(type).get() == source) (this->*handler)(type);
            else if (handler == &AdControllerBase::HandleRewardedAdClosed && !Slot(type)) HandleRewardedAdClosed(type);
        };
    };
    ad->events.loaded = route(&AdControllerBase::HandleRewardedAdLoaded);
    ad->events.failedToLoad = route(&AdControllerBase::HandleRewardedAdFailedToLoad);
    ad->events.opening = route(&AdControllerBase::HandleRewardedAdOpening);
    ad->events.closed = route(&AdControllerBase::HandleRewardedAdClosed);
    // An interstitial that cannot be shown is reported too, so that its caller is not left
    // waiting for an outcome; only a rewarded advertisement earns.
    ad->events.failedToShow = route(&AdControllerBase::HandleRewardedAdFailedToShow);
    if (type == AdType::REWARD) ad->events.earnedReward = route(&AdControllerBase::HandleUserEarnedReward);
    // Any successful load ends the back-off.
    auto loaded = ad->events.loaded;
    ad->events.loaded = [this, life, loaded] {
        if (!life.expired()) mRetryDelay = kFirstRetrySeconds;
        loaded();
    };
}

void AdNetworkController::CreateAndLoadRewardedAd() {
    platform::LogInfo("CreateAndLoadRewardedAd");
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = mNetwork->CreateRewardedAd(mSettings.rewardAdUnitId);
    Connect(rewardedAd, AdType::REWARD);
    rewardedAd->Load({mSettings.testDeviceId});
}

void AdNetworkController::CreateAndLoadInterstitialAd() {
    platform::LogInfo("CreateAndLoadInterstitialAd");
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd = mNetwork->CreateInterstitialAd(mSettings.interstitialAdUnitId);
    Connect(interstitialAd, AdType::INTERSTITIAL);
    interstitialAd->Load({mSettings.testDeviceId});
}

void AdNetworkController::ShowRewardAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    platform::LogWarning("播放奖励广告失败：广告未加载");
    HandleRewardedAdFailedToLoad(AdType::REWARD);
}

void AdNetworkController::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->IsLoaded()) {
        interstitialAd->Show();
        return;
    }
    platform::LogWarning("播放奖励广告失败：广告未加载");
    HandleRewardedAdFailedToLoad(AdType::INTERSTITIAL);
}

void AdNetworkController::CheckLoadAd() {
    platform::LogInfo("CheckLoadAd");
    if (!rewardedAd) CreateAndLoadRewardedAd();
    if (!interstitialAd) CreateAndLoadInterstitialAd();
}

// A cleared advertisement that is still on screen stays there until the player closes it; only
// the controller lets go of it.
void AdNetworkController::ClearRewardAd() {
    rewardedAd.reset();
    DropCallbackOf(AdType::REWARD);
}

void AdNetworkController::ClearInterstitialAd() {
    interstitialAd.reset();
    DropCallbackOf(AdType::INTERSTITIAL);
}

void AdNetworkController::ShowBannerAd() {
    if (bannerView) bannerView->Destroy();
    bannerView = mNetwork->CreateBanner(mSettings.bannerUnitId);
    bannerView->Load({mSettings.testDeviceId});
}

void AdNetworkController::ClearBannerAd() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
}

void AdNetworkController::OnKindUnavailable(AdType) {
    Callback retry = Callback::Bind<&AdNetworkController::RetryLoad>(this);
    auto& scheduler = SchedulerManager::GetInstance();
    if (scheduler.IsScheduled(retry)) return;
    mRetryScheduledDelay = mRetryDelay;
    platform::LogInfo("advertising: CheckLoadAd again in " + std::to_string(static_cast<int>(mRetryDelay)) + " s");
    scheduler.SchedulerOnce(retry, mRetryDelay);
}

void AdNetworkController::RetryLoad() {
    mRetryDelay = std::min(mRetryDelay * 2, kLongestRetrySeconds);
    CheckLoadAd();
}

bool AdNetworkController::RetryScheduled() const {
    return SchedulerManager::GetInstance().IsScheduled(
        Callback::Bind<&AdNetworkController::RetryLoad>(const_cast<AdNetworkController*>(this)));
}
