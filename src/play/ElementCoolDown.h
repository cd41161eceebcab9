#pragma once
// The look of an element in its cool-down (ElementCoolDown.prefab over the element's view): a
// veil that dims it and a badge with the time left ("09:56", "1:02:05"), whose label changes
// only when the whole seconds do. The badge sits over the middle of what the element's name plate
// leaves, so that the name stays readable.
#include <cstdint>
#include <string>

#include "platform/ui/Behaviour.h"

class ElementCoolDown : public platform::ui::Behaviour {
public:
    void Awake() override;
    // Shows the look with secondsLeft (> 0) rounded up to whole seconds.
    void ShowLeft(float secondsLeft);
    void HideLook();
    bool IsShown() const;
    std::string TimeText() const;

    static std::string ClockText(int64_t seconds);

private:
    void PlaceBadge();

    platform::ui::Node* mBadge = nullptr;
    platform::ui::Node* mTime = nullptr;
    int64_t mShownSeconds = -1;
};
