#pragma once
// The advertising controller over the local advertising network: keeps one rewarded and one
// interstitial advertisement loaded, reports their events to the handlers of AdControllerBase
// and reloads an advertisement after it was closed. After a kind fails, CheckLoadAd runs on a
// back-off timer (30 s, doubling up to 10 min, back to 30 s once something loads), so one failed
// load does not leave the advertising spots dead for the whole run.
#include <memory>
#include <string>

#include "services/AdControllerBase.h"
#include "services/LocalAd.h"

class LocalAdNetwork;

class AdNetworkController : public AdControllerBase {
public:
    struct Settings {
        std::string rewardAdUnitId, interstitialAdUnitId, bannerUnitId, testDeviceId;
    };

    AdNetworkController(std::shared_ptr<LocalAdNetwork> network, Settings settings);
    ~AdNetworkController() override;

    using AdControllerBase::ShowInterstitialAd;
    using AdControllerBase::ShowRewardAd;

    void Init() override;
    void ShowBannerAd() override;
    void CheckLoadAd() override;
    void ClearRewardAd() override;
    void ClearBannerAd() override;
    void ClearInterstitialAd() override;
    void CreateAndLoadRewardedAd() override;
    void CreateAndLoadInterstitialAd() override;
    void ShowInterstitialAd() override;
    void ShowRewardAd() override;

    const LocalAd* RewardedAd() const { return rewardedAd.get(); }
    const LocalAd* InterstitialAd() const { return interstitialAd.get(); }
    const LocalAd* BannerView() const { return bannerView.get(); }
    LocalAdNetwork& Network() const { return *mNetwork; }
    // Whether the back-off CheckLoadAd is waiting, and after how many seconds it runs.
    bool RetryScheduled() const;
    float RetryDelay() const { return mRetryScheduledDelay; }

    static constexpr float kFirstRetrySeconds = 30.0f;
    static constexpr float kLongestRetrySeconds = 600.0f;

protected:
    void OnKindUnavailable(AdType type) override;

private:
    std::shared_ptr<LocalAd>& Slot(AdType type);
    void Connect(const std::shared_ptr<LocalAd>& ad, AdType type);
    void RetryLoad();

    std::shared_ptr<LocalAdNetwork> mNetwork;
    Settings mSettings;
    std::shared_ptr<LocalAd> rewardedAd;
    std::shared_ptr<LocalAd> interstitialAd;
    std::shared_ptr<LocalAd> bannerView;
    // Events of an advertisement that outlives this controller on screen are dropped.
    std::shared_ptr<AdNetworkController*> mLife;
    float mRetryDelay = kFirstRetrySeconds;
    float mRetryScheduledDelay = 0;
};
