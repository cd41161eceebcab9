#pragma once
// The mobile-services package's interstitial, which the settings dialog offers: a service of its
// own beside the advertising facade, over its own local advertising network. It keeps one
// interstitial loaded and loads the next after each showing (or 30 s after a failed load).
#include <memory>

class LocalAd;
class LocalAdNetwork;

class MobileServices {
public:
    static MobileServices& GetInstance();

    // Starts the runtime (once per run; a second call starts it afresh).
    void Init();
    bool IsInterstitialReady() const;
    // Shows the loaded interstitial; does nothing (and logs) when none is ready.
    void ShowInterstitial();

    const LocalAd* Interstitial() const { return mInterstitial.get(); }

    static constexpr float kReloadAfterFailureSeconds = 30.0f;

private:
    MobileServices() = default;
    void LoadInterstitial();

    std::shared_ptr<LocalAdNetwork> mNetwork;
    std::shared_ptr<LocalAd> mInterstitial;
};
