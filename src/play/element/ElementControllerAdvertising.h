#pragma once
// An advertising spot: a valid tap first offers what a watched advertisement gives (watch or
// cancel); watching asks for a rewarded advertisement, and only one watched to the end counts as
// the tap (sound, tap count, triggers, every-tap reward). While no advertisement is loaded the
// tap says so instead, and in the spot's cool-down it says how long is left. An outcome that
// arrives after the spot is gone (the map was left meanwhile) is dropped.
#include <memory>

#include "play/ElementControllerBase.h"
#include "services/AdManager.h"

class ElementControllerAdvertising : public ElementControllerBase {
public:
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    bool OnTap() override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

    static constexpr const char* kAdLoadingText = "广告加载中，请稍后再试";

private:
    // A loaded advertisement, or the tip that none is (false).
    bool AdReady() const;
    void OnOfferAnswered(bool watch);
    void OnAdClosed(AdCloseType closeType);

    bool mOffering = false;
    bool mWaitingForAd = false;
    AdCloseType mLastClose = AdCloseType::NONE;
};
