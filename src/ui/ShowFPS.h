#pragma once
// A frame-rate read-out: "FPS: " and the rate over the last tenth of a second, red, size 40, at
// x 40, y 200 from the top left of the screen.
#include <cstdint>

#include "platform/ui/Behaviour.h"

class ShowFPS : public platform::ui::Behaviour {
public:
    void Start() override;
    void Update(float dt) override;
    float FPS() const { return mFPS; }

private:
    float updateInterval = 0.1f;
    float timePassed = 0;
    int32_t mFrameCount = 0;
    float mFPS = 0;
    platform::ui::Node* mLabel = nullptr;
};
