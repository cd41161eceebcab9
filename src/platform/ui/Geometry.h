#pragma once
// Small value types of the UI toolkit. World space is the root's local space: origin at the
// centre of the 720 x 1280 design space, y up, design pixels; screen space is the renderer's
// (origin top-left, y down).
#include "platform/Renderer.h"

namespace platform::ui {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

// Where a node sits in world space after its parents' transforms.
struct WorldTransform {
    Vec2 position;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
    float alpha = 1;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

}  // namespace platform::ui
