/*
 * Carries one advertisement through its single life: load, show, count down, close. The results of
 * Load and a failed Show are reported from scheduler timers, while the overlay drives Advance and
 * Close once the advertisement is on screen. State is changed before an event fires, so a handler
 * sees the new state. The object must be owned by a shared_ptr, because the steps that fire events
 * hold a reference to themselves while the handler runs.
 */
#include "services/LocalAd.h"

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "services/AdOverlay.h"
#include "services/LocalAdNetwork.h"
#include "services/OverlayLayer.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

namespace {
// Not owning. Show refuses while this is set, so at most one full-screen advertisement is up;
// banners do not count.
LocalAd* gOnScreen = nullptr;

const char* FormatName(LocalAdFormat format) {
    switch (format) {
        case LocalAdFormat::Rewarded: return "rewarded";
        case LocalAdFormat::Interstitial: return "interstitial";
        case LocalAdFormat::Banner: return "banner";
    }
    return "?";
}
}  // namespace

LocalAd::LocalAd(std::shared_ptr<LocalAdNetwork> network, LocalAdFormat format, std::string unitId)
    : mNetwork(std::move(network)), mFormat(format), mUnitId(std::move(unitId)) {}

LocalAd::~LocalAd() { Destroy(); }

LocalAd* LocalAd::OnScreen() { return gOnScreen; }

void LocalAd::Load(const LocalAdRequest& request) {
    if (mState != State::Created) {
        platform::LogWarning(std::string("local ad network: a ") + FormatName(mFormat) + " advertisement loads only once");
        return;
    }
    mRequest = request;
    mNetwork->CountLoadRequest();
    mState = State::Loading;
    // The timer is bound to a bare pointer; Destroy, also run by the destructor, removes it.
    SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&LocalAd::FinishLoad>(this), kLoadSeconds);
}

void LocalAd::FinishLoad() {
    auto self = shared_from_this();  // a handler may drop the owner's reference
    // The order matters: NextLoadFails is asked only on an initialized network, and a banner's
    // node is opened only when the load has not already failed.
    bool failed = !mNetwork->IsInitialized() || mNetwork->NextLoadFails() ||
                  (mFormat == LocalAdFormat::Banner && !Attach("AdBanner.prefab"));
    if (failed) {
        mState = State::LoadFailed;
        platform::LogInfo(mNetwork->Name() + ": " + FormatName(mFormat) + " " + mUnitId + " failed to load");
        Fire(events.failedToLoad);
        return;
    }
    mState = State::Loaded;
    Fire(events.loaded);
}

void LocalAd::Show() {
    if (mFormat == LocalAdFormat::Banner) return;  // a banner shows itself once loaded
    auto self = shared_from_this();
    // NextShowFails comes last, so it is not asked for a call made before loading or over another
    // advertisement.
    bool shown = mState == State::Loaded && gOnScreen == nullptr && !mNetwork->NextShowFails();
    if (shown) {
        mState = State::Showing;
        mRemaining = mFormat == LocalAdFormat::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
        // Attach binds the overlay, which reads state and countdown at once, so both are set
        // before it.
        shown = Attach("AdOverlay.prefab");
    }
    if (!shown) {
        // Spent either way, as a real advertisement that failed to show; reported like the
        // network would, after the call returns.
        mState = State::Closed;
        platform::LogInfo(mNetwork->Name() + ": " + FormatName(mFormat) + " " + mUnitId + " failed to show");
        SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&LocalAd::ReportShowFailure>(this), 0);
        return;
    }
    gOnScreen = this;
    Fire(events.opening);
}

void LocalAd::ReportShowFailure() {
    auto self = shared_from_this();
    Fire(events.failedToShow);
}

void LocalAd::Destroy() {
    // Events go first, so nothing is reported from here on.
    events = {};
    auto& scheduler = SchedulerManager::GetInstance();
    scheduler.RemoveScheduler(Callback::Bind<&LocalAd::FinishLoad>(this));
    scheduler.RemoveScheduler(Callback::Bind<&LocalAd::ReportShowFailure>(this));
    if (gOnScreen == this) gOnScreen = nullptr;
    if (auto node = mNode.lock()) node->Destroy();
    mNode.reset();
    mState = State::Destroyed;
}

void LocalAd::Advance(float dt) {
    // Once the countdown has reached 0 later calls stop here, so its end is handled once.
    if (mState != State::Showing || mRemaining <= 0) return;
    mRemaining -= dt;
    if (mRemaining > 0) return;
    mRemaining = 0;
    if (mFormat == LocalAdFormat::Rewarded && !mEarned) {
        // Earned is reported at the end of the countdown, before the player closes.
        mEarned = true;
        auto self = shared_from_this();
        Fire(events.earnedReward);
    }
}

bool LocalAd::Close() {
    if (!CanClose()) return false;
    auto self = shared_from_this();
    mState = State::Closed;
    // The screen is given up before the closed event fires, so a handler may show another
    // advertisement from it.
    if (gOnScreen == this) gOnScreen = nullptr;
    if (auto node = mNode.lock()) node->Destroy();
    mNode.reset();
    Fire(events.closed);
    return true;
}

// Rounds up: 4.2 s left gives 5, exactly 4 gives 4, and 0 appears only when the time is over.
int LocalAd::Countdown() const {
    if (mRemaining <= 0) return 0;
    int whole = static_cast<int>(mRemaining);
    return static_cast<float>(whole) < mRemaining ? whole + 1 : whole;
}

// A rewarded advertisement may be closed at any moment while showing, before the end without the
// reward; an interstitial must run out first.
bool LocalAd::CanClose() const {
    return mState == State::Showing && (mFormat == LocalAdFormat::Rewarded || mRemaining <= 0);
}

bool LocalAd::Attach(const char* templateName) {
    platform::ui::Node* node = OverlayLayer::Open(templateName, mNetwork->Name());
    if (!node) return false;
    // A template without an AdOverlay still counts as attached; it just has nothing to bind.
    if (auto* overlay = node->GetBehaviour<AdOverlay>()) overlay->Bind(shared_from_this());
    mNode = node->Shared();
    return true;
}

void LocalAd::Fire(const std::function<void()>& event) {
    // The handler may replace or drop the events; it runs from a copy.
    if (std::function<void()> handler = event) handler();
}
