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

// A floating tip (also the reward pop-up's): a shown clone of tipPrefab under parent, at the
// template's height y, that rises to y + 100 in 0.1 s, then to y + 250 in 1 s (default ease) and
// is then destroyed. Returned for the caller to fill in.
platform::ui::Node* AddFloatingTip(platform::ui::Node& parent, const platform::ui::Node& tipPrefab);
