/*
 * Start takes the node's own rotation and width as the base; Update then advances the angle and
 * scales that width by its cosine: 60 degrees gives half, 180 a mirrored full width.
 */
#include "play/Rotate.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Node.h"

void Rotate::Start() {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    angle = {0, 0, node->rotation};
    mWidthScale = node->scale.x;
}

void Rotate::Update(float dt) {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    angle[1] = std::fmod(angle[1] + kDegreesPerSecond * dt, 360.0f);
    node->rotation = angle[2];
    node->scale.x = mWidthScale * std::cos(angle[1] * std::numbers::pi_v<float> / 180.0f);
}
