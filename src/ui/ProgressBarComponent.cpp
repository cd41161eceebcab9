/*
 * Resizes a bar around its centre position while holding the left edge that Awake measured.
 */
#include "ui/ProgressBarComponent.h"

#include <cstdlib>

#include "platform/ui/Node.h"

void ProgressBarComponent::Awake() {
    progressBar = PropertyNode("progressBar");
    progressBarWidth = std::strtof(Property("progressBarWidth", "0").c_str(), nullptr);
    if (progressBar) mLeft = progressBar->localPosition.x - progressBar->size.x / 2;
}

void ProgressBarComponent::SetProgress(float progress) {
    if (!progressBar) return;
    float width = progressBarWidth * progress;
    progressBar->size.x = width;
    // At full width 400, progress 0.25 gives width 100 and centre mLeft + 50.
    progressBar->localPosition.x = mLeft + width / 2;
}
