/*
 * Makes advertisement objects that share ownership of their network, and completes initialisation
 * through the scheduler instead of inside the call. The Create methods need the network to be held
 * by a shared_ptr already.
 */
#include "services/LocalAdNetwork.h"

#include "platform/Log.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

LocalAdNetwork::LocalAdNetwork(std::string name, FailurePlan loadFailures, FailurePlan showFailures)
    : mName(std::move(name)), mLoadFailures(loadFailures), mShowFailures(showFailures) {}

LocalAdNetwork::~LocalAdNetwork() {
    // A completion still pending is bound to this object's address, so it must leave the scheduler
    // before the object is gone.
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&LocalAdNetwork::CompleteInitialize>(this));
}

void LocalAdNetwork::Initialize(std::function<void()> onComplete) {
    platform::LogInfo(mName + ": initialising (load failures " + mLoadFailures.Describe() + ", show failures " +
                      mShowFailures.Describe() + ")");
    mOnInitialized = std::move(onComplete);
    auto& scheduler = SchedulerManager::GetInstance();
    Callback complete = Callback::Bind<&LocalAdNetwork::CompleteInitialize>(this);
    // A second call before completion replaces the stored handler but adds no second run.
    if (!scheduler.IsScheduled(complete)) scheduler.SchedulerOnce(complete, 0);
}

void LocalAdNetwork::CompleteInitialize() {
    mInitialized = true;
    // The member is emptied before the call, so a handler that calls Initialize again does not
    // lose its new handler.
    std::function<void()> onComplete = std::move(mOnInitialized);
    mOnInitialized = nullptr;
    if (onComplete) onComplete();
}

std::shared_ptr<LocalAd> LocalAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<LocalAd>(shared_from_this(), LocalAdFormat::Rewarded, unitId);
}

std::shared_ptr<LocalAd> LocalAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    return std::make_shared<LocalAd>(shared_from_this(), LocalAdFormat::Interstitial, unitId);
}

std::shared_ptr<LocalAd> LocalAdNetwork::CreateBanner(const std::string& unitId) {
    return std::make_shared<LocalAd>(shared_from_this(), LocalAdFormat::Banner, unitId);
}
