/*
 * Keeps an interstitial cycling: Init builds a network, its completion calls LoadInterstitial, and
 * the handlers set there lead back to LoadInterstitial after a showing, a failed showing or, with
 * a delay, a failed load. Showing is left to the caller, who can ask for readiness first.
 */
#include "services/MobileServices.h"

#include "platform/Log.h"
#include "services/LocalAd.h"
#include "services/LocalAdNetwork.h"
#include "shell/Callback.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"

MobileServices& MobileServices::GetInstance() {
    static MobileServices instance;
    return instance;
}

void MobileServices::Init() {
    // A retry left from an earlier run would otherwise load on the new network before it has
    // initialised, and such loads fail.
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&MobileServices::LoadInterstitial>(this));
    if (mInterstitial) mInterstitial->Destroy();
    mInterstitial.reset();
    mNetwork = std::make_shared<LocalAdNetwork>(
        "mobile services", FailurePlan::Parse("MOBILE_AD_LOAD_FAILURE", Config::MOBILE_AD_LOAD_FAILURE), FailurePlan());
    mNetwork->Initialize([this] { LoadInterstitial(); });
}

void MobileServices::LoadInterstitial() {
    if (mInterstitial) mInterstitial->Destroy();
    mInterstitial = mNetwork->CreateInterstitialAd(Config::MOBILE_AD_UNIT_INTERSTITIAL);
    // The captured pointer is compared, not dereferenced: an event from an advertisement that has
    // since been replaced must not replace its successor.
    const LocalAd* current = mInterstitial.get();
    auto reload = [this, current] {
        if (mInterstitial.get() == current) LoadInterstitial();
    };
    mInterstitial->events.closed = reload;
    mInterstitial->events.failedToShow = reload;
    mInterstitial->events.failedToLoad = [this, current] {
        if (mInterstitial.get() != current) return;
        platform::LogInfo("mobile services: interstitial failed to load, next try in 30 s");
        Callback retry = Callback::Bind<&MobileServices::LoadInterstitial>(this);
        auto& scheduler = SchedulerManager::GetInstance();
        // One pending retry is enough, as LoadInterstitial replaces whatever is held.
        if (!scheduler.IsScheduled(retry)) scheduler.SchedulerOnce(retry, kReloadAfterFailureSeconds);
    };
    mInterstitial->Load({Config::AD_TEST_DEVICE_ID});
}

bool MobileServices::IsInterstitialReady() const { return mInterstitial && mInterstitial->IsLoaded(); }

void MobileServices::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        platform::LogWarning("mobile services: no interstitial ready");
        return;
    }
    mInterstitial->Show();
}
