#pragma once
// The local advertising network that stands in for an advertising library on this machine. It
// initialises over a frame, makes advertisement objects for unit ids, and fails loads and
// shows on purpose as its failure plans say. Its overlays go on the OverlayLayer.
#include <functional>
#include <memory>
#include <string>

#include "services/FailurePlan.h"
#include "services/LocalAd.h"

class LocalAdNetwork : public std::enable_shared_from_this<LocalAdNetwork> {
public:
    // Made with std::make_shared: its advertisements keep it alive.
    LocalAdNetwork(std::string name, FailurePlan loadFailures, FailurePlan showFailures);
    ~LocalAdNetwork();
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // Reports completion on the next frame; loads before completion fail.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return mInitialized; }

    std::shared_ptr<LocalAd> CreateRewardedAd(const std::string& unitId);
    std::shared_ptr<LocalAd> CreateInterstitialAd(const std::string& unitId);
    // A leaderboard-sized banner at the top of the screen, shown once loaded.
    std::shared_ptr<LocalAd> CreateBanner(const std::string& unitId);

    const std::string& Name() const { return mName; }
    bool NextLoadFails() { return mLoadFailures.NextFails(); }
    bool NextShowFails() { return mShowFailures.NextFails(); }
    int LoadRequests() const { return mLoadRequests; }
    void CountLoadRequest() { ++mLoadRequests; }

private:
    void CompleteInitialize();

    std::string mName;
    FailurePlan mLoadFailures;
    FailurePlan mShowFailures;
    bool mInitialized = false;
    std::function<void()> mOnInitialized;
    int mLoadRequests = 0;
};
