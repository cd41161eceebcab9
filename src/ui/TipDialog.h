#pragma once
// Floating tips: each text shows as a clone of the tip template in the floating-tip stack, which
// keeps shown tips apart, shows a text already shown once, and ends each after its time. This
// overlay drives the stack's frames (the reward tips' too).
#include <string>

#include "platform/ui/Behaviour.h"

class TipDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    void Update(float dt) override;
    void AddTip(const std::string& content);
    void Hide();

private:
    platform::ui::Node* mTipPrefab = nullptr;
};
