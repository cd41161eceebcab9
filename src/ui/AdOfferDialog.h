#pragma once
// The advertising spot's offer, opened with {"reward" → reward-table id, "answer" →
// std::function<void(bool)>}: what watching a whole advertisement gives, one slot per reward
// entry (icon, name and amount; the first three), then "Watch" or "Cancel". The answer is given
// once: true for watch, false for cancel or when the dialog goes unanswered.
#include <functional>
#include <string>
#include <vector>

#include "ui/BaseDialog.h"

class AdOfferDialog : public BaseDialog {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // "Watch" or "Cancel"; both close the offer.
    void ButtonEvent(const std::string& parameter) override;

private:
    void Answer(bool watch);

    platform::ui::Node* mDescribe = nullptr;
    std::vector<platform::ui::Node*> mSlots;
    std::function<void(bool)> mAnswer;
};
