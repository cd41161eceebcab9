#pragma once
// A resource spot: every touch costs workmen (and maybe props), paid at the touch; after its
// number of valid taps it is used up and vanishes once its trailing bar has caught up.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/CollectionCost.h"
#include "shell/Callback.h"

class ElementControllerCollection : public ElementControllerBase {
public:
    void Awake() override;
    void OnDestroy() override;
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    bool OnTap() override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    void UpdatePrecent();
    // Every 0.02 s: the trailing bar catches up; a used-up spot is then switched off.
    void OnBarTick();
    void RemoveSchedule();

    platform::ui::Node* mRectMask = nullptr;
    platform::ui::Node* mEffectImage = nullptr;
    std::shared_ptr<const ElementDataCollection> mEelementData;
    CollectionCost mCost;
    int32_t mTapTimes = 1;
    Callback mScheduleTimer;
    float mSpeed = 0;
};
