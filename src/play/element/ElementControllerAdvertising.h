#pragma once
// An advertising spot: a valid tap asks for a rewarded advertisement, and only one watched to the
// end counts as the tap (sound, tap count, triggers, every-tap reward). An outcome that arrives
// after the spot is gone (the map was left meanwhile) is dropped.
#include <memory>

#include "play/ElementControllerBase.h"
#include "services/AdManager.h"

class ElementControllerAdvertising : public ElementControllerBase {
public:
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    void OnAdClosed(AdCloseType closeType);

    bool mWaitingForAd = false;
    AdCloseType mLastClose = AdCloseType::NONE;
};
