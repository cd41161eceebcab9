#pragma once
// One advertisement object of the local advertising network: it loads over a moment of game
// time, and a shown rewarded or interstitial advertisement is a full-screen overlay with a
// countdown and a close button (AdOverlay.prefab); a banner is a strip at the top of the screen.
// Its events reach the owner's handlers on the main thread, each at most once per showing; a
// rewarded advertisement watched to the end reports "earned" before "closed".
#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Node;
}
class LocalAdNetwork;

enum class LocalAdFormat { Rewarded, Interstitial, Banner };

struct LocalAdRequest {
    std::string testDeviceId;
};

class LocalAd : public std::enable_shared_from_this<LocalAd> {
public:
    enum class State { Created, Loading, Loaded, LoadFailed, Showing, Closed, Destroyed };

    struct Events {
        std::function<void()> loaded, failedToLoad, opening, failedToShow, earnedReward, closed;
    };

    LocalAd(std::shared_ptr<LocalAdNetwork> network, LocalAdFormat format, std::string unitId);
    ~LocalAd();
    LocalAd(const LocalAd&) = delete;
    LocalAd& operator=(const LocalAd&) = delete;

    Events events;

    void Load(const LocalAdRequest& request);
    bool IsLoaded() const { return mState == State::Loaded; }
    // Shows a loaded advertisement; anything else ends in "failed to show" on the next frame.
    void Show();
    // Drops the events and takes the advertisement off the screen without reporting anything.
    void Destroy();

    // The showing, advanced by its overlay every frame (game time).
    void Advance(float dt);
    // The close button: ends the showing when closing is allowed now; true when it ended.
    bool Close();

    LocalAdFormat Format() const { return mFormat; }
    State GetState() const { return mState; }
    const std::string& UnitId() const { return mUnitId; }
    const LocalAdRequest& Request() const { return mRequest; }
    // Whole seconds left of the countdown, as the overlay shows them (0 at the end).
    int Countdown() const;
    bool CanClose() const;
    bool Earned() const { return mEarned; }

    // The advertisement on screen now, or nullptr (one overlay at a time across all networks).
    static LocalAd* OnScreen();

    static constexpr float kLoadSeconds = 1.5f;
    static constexpr float kRewardedSeconds = 10.0f;
    static constexpr float kInterstitialSeconds = 5.0f;

private:
    void FinishLoad();
    void ReportShowFailure();
    bool Attach(const char* templateName);
    void Fire(const std::function<void()>& event);

    std::shared_ptr<LocalAdNetwork> mNetwork;  // kept while an overlay still shows this
    LocalAdFormat mFormat;
    std::string mUnitId;
    LocalAdRequest mRequest;
    State mState = State::Created;
    float mRemaining = 0;
    bool mEarned = false;
    std::weak_ptr<platform::ui::Node> mNode;
};
