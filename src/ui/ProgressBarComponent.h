#pragma once
// A bar whose width shows a fraction (the loading screen's progress bar). Template properties:
// progressBar = path of the bar image, progressBarWidth = its full width. The bar keeps its left
// edge where the template put it.
#include "platform/ui/Behaviour.h"

class ProgressBarComponent : public platform::ui::Behaviour {
public:
    void Awake() override;
    // Width = progressBarWidth × progress, height kept; no clamping.
    void SetProgress(float progress);
    platform::ui::Node* Bar() const { return progressBar; }
    float BarWidth() const { return progressBarWidth; }

private:
    platform::ui::Node* progressBar = nullptr;
    float progressBarWidth = 0;
    float mLeft = 0;
};
