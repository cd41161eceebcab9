#pragma once
// A decoration that turns about its vertical axis at 100 degrees a second (the curtain's
// medallion). The UI is flat, so the turn shows as the width following the cosine of the angle.
#include <array>

#include "platform/ui/Behaviour.h"

class Rotate : public platform::ui::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    void Start() override;
    void Update(float dt) override;

    // The node's rotation angles in degrees about x, y and z.
    std::array<float, 3> angle{};

private:
    float mWidthScale = 1;
};
