/*
 * Folds the visible state of a UI tree into one 64-bit hash. Of starts at the root and MixNode
 * goes down in child order, passing on the world transform and the size that stretched children
 * take. Mixing depends on order, so swapping two different siblings normally changes the result.
 */
#include "platform/ui/PictureSignature.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/ui/Node.h"

namespace platform::ui {

uint64_t PictureSignature::Of(Node& root) {
    PictureSignature signature;
    signature.MixNode(root, {}, root.size, true);
    return signature.mHash;
}

void PictureSignature::MixPixel(float value) {
    // Non-finite values count as 0, and the clamp keeps the rest within what lround can return.
    Mix(static_cast<uint64_t>(static_cast<int64_t>(std::isfinite(value) ? std::lround(std::clamp(value, -1e9f, 1e9f)) : 0)));
}

void PictureSignature::MixNode(Node& node, const WorldTransform& parent, Vec2 parentSize, bool isRoot) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // The root's localPosition is ignored: it is placed at the centre of the screen.
    WorldTransform world = isRoot ? WorldTransform{{0, 0}, node.scale, node.rotation, node.alpha} : node.WorldUnder(parent);
    // Alpha multiplies down the tree, so the children of a fully transparent node are skipped too.
    if (world.alpha <= 0) return;
    Vec2 size = node.stretch ? parentSize : node.size;
    RectF rect = ScreenRectOf(world, size);
    MixPixel(rect.x);
    MixPixel(rect.y);
    // Edges are rounded instead of the width: x 10.4 with width 5.3 mixes 10 and 16.
    MixPixel(rect.x + rect.w);
    MixPixel(rect.y + rect.h);
    // Rotation counts in tenths of a degree: 12.34 mixes as 123.
    MixPixel(world.rotation * 10);
    Mix(static_cast<uint64_t>(std::lround(std::clamp(world.alpha, 0.0f, 1.0f) * 255)));
    if (Image* image = node.GetImage()) {
        Mix(reinterpret_cast<uintptr_t>(image->ShownSprite()));
        const Color& c = image->color;
        Mix(uint64_t{c.r} << 24 | uint64_t{c.g} << 16 | uint64_t{c.b} << 8 | c.a);
        Mix(static_cast<uint64_t>(image->fillMethod));
        // A fill shows its amount in whole pixels of the rectangle it covers.
        float extent = image->fillMethod == FillMethod::Vertical ? rect.h : rect.w;
        if (image->fillMethod != FillMethod::None) MixPixel(extent * std::clamp(image->fillAmount, 0.0f, 1.0f));
        MixPixel(image->sourceRect.x);
        MixPixel(image->sourceRect.y);
        MixPixel(image->sourceRect.w);
        MixPixel(image->sourceRect.h);
        Mix(image->tiled);
        MixPixel(image->tileSize.x);
        MixPixel(image->tileSize.y);
        Mix(static_cast<uint64_t>(image->tileBorder));
        Mix(image->tileEdges);
        MixPixel(image->tileOffset.x);
        MixPixel(image->tileOffset.y);
    }
    if (Text* text = node.GetText()) {
        Mix(std::hash<std::string_view>{}(text->GetText()));
        const Color& c = text->color;
        Mix(uint64_t{c.r} << 24 | uint64_t{c.g} << 16 | uint64_t{c.b} << 8 | c.a);
        Mix(static_cast<uint64_t>(text->fontSize) << 32 | static_cast<uint32_t>(text->maxVisibleUnits));
        // The shifts keep the small fields apart: align 1, valign 2 and all three flags set give
        // 256 + 32 + 7 = 295.
        Mix(static_cast<uint64_t>(text->align) << 8 | static_cast<uint64_t>(text->valign) << 4 |
            uint64_t{text->wrap} << 2 | uint64_t{text->richText} << 1 | uint64_t{text->fit});
    }
    Mix(node.clipChildren);
    const auto& children = node.Children();
    // Counts hidden children as well, although they mix nothing themselves.
    Mix(children.size());
    for (const auto& child : children) MixNode(*child, world, size, false);
}

}  // namespace platform::ui
