#pragma once
// A producer: its events start production by setting a cool-down; while it runs the time left
// shows, then the goods wait ("点击收取") and one touch collects them. Three looks: idle,
// producing, produced.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/ProduceLook.h"
#include "shell/Callback.h"

class ElementControllerProduce : public ElementControllerBase {
public:
    void Awake() override;
    void OnDestroy() override;
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void SetCoolDown(int64_t coolDown) override;
    void CoolDownEnd() override;
    bool OnTap() override;
    void OnCoolDownEndTap() override;
    void FillAutomationState(platform::Json& state) const override;
    // The producer shows its own production time instead.
    bool HasCoolDownLook() const override { return false; }

    ProduceState State() const;

private:
    void UpdateState();
    void UpdateCoolDownText();
    void RemoveTextTimer();

    platform::ui::Node* mCoolDownTime = nullptr;
    std::shared_ptr<const ElementDataProduce> mEelementData;
    Callback mUpdateCoolDownTimeTimer;
};
