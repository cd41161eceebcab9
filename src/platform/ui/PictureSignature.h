#pragma once
// A cheap summary of what a UI tree would draw: every shown node's on-screen rectangle (whole
// design pixels), opacity, sprite, colour, fill and text. Two frames with equal summaries draw the
// same picture, so the frame loop presents only frames whose summary changed. Moves below a pixel
// (a bar that fills slowly, a drifting tween) change nothing on screen and leave it equal.
#include <cstdint>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class Node;

class PictureSignature {
public:
    static uint64_t Of(Node& root);

private:
    void Mix(uint64_t value) { mHash = (mHash ^ value) * 0x100000001b3ull; }
    void MixPixel(float value);
    void MixNode(Node& node, const WorldTransform& parent, Vec2 parentSize, bool isRoot);

    uint64_t mHash = 0xcbf29ce484222325ull;
};

}  // namespace platform::ui
