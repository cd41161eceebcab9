#pragma once
// Floating tips: each call clones the tip template, which rises and disappears after 1.1 seconds.
#include <string>

#include "platform/ui/Behaviour.h"

class TipDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    void AddTip(const std::string& content);
    void Hide();

private:
    platform::ui::Node* mTipPrefab = nullptr;
};

// The rise of a floating tip (also the reward pop-up's): local y to y + 100 in 0.1 s, then to
// y + 250 in 1 s, default ease, then the tip is destroyed.
void FloatTipUp(platform::ui::Node& tip, float y);
