#pragma once
// The full-screen view of a shown local advertisement (AdOverlay.prefab): the kind's title and
// hint, the countdown, and the close button, live only while closing is allowed. It advances its
// advertisement every frame, so the countdown runs in game time.
#include <memory>
#include <string>

#include "platform/ui/Behaviour.h"

class LocalAd;

class AdOverlay : public platform::ui::Behaviour {
public:
    void Awake() override;
    void Update(float dt) override;
    bool OnButton(const std::string& parameter) override;

    void Bind(std::shared_ptr<LocalAd> ad);
    // The close button's node, for taps through the real touch path.
    platform::ui::Node* CloseButton() const { return closeBtn; }

private:
    void Refresh();

    std::shared_ptr<LocalAd> mAd;
    platform::ui::Node* title = nullptr;
    platform::ui::Node* hint = nullptr;
    platform::ui::Node* countdown = nullptr;
    platform::ui::Node* closeBtn = nullptr;
    int mShownCountdown = -1;
    bool mShownCanClose = false;
};
