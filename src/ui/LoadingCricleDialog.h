#pragma once
// The loading spinner overlay: visible at once (it blocks touches), the spinning graphic after a
// delay. Calls do not stack.
#include "platform/tween/Tween.h"
#include "platform/ui/Behaviour.h"

class LoadingCricleDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    void AddLoadingCricle(float delay);
    void Show();
    void RemoveLoadingCricle();
    void Hide();

    platform::ui::Node* Cricle() const { return cricle; }

private:
    platform::ui::Node* cricle = nullptr;
    platform::tween::TweenPtr mRotation;
};
