#pragma once
// An image widget: a sprite (by resource path, loaded on first use through UiAssets) drawn over
// the node's rectangle, tinted by colour. Without a sprite it fills the rectangle with its
// colour. An override sprite, when set, is shown instead of the template's own. A tiled image
// repeats the sprite over the rectangle at its natural size (or tileSize) instead of stretching
// it, with an optional border drawn along the edges (see TileLayout.h); it is drawn unrotated.
#include <memory>
#include <string>

#include "platform/Renderer.h"
#include "platform/ui/CachedTexture.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TileLayout.h"

namespace platform::ui {

class Node;
class Sprite;

enum class FillMethod { None, Horizontal, Vertical };

class Image {
public:
    void SetSpritePath(std::string path);
    const std::string& SpritePath() const { return mSpritePath; }
    // The override sprite; nullptr removes the override so the widget shows its own sprite again.
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { mOverride = std::move(sprite); }
    const std::shared_ptr<Sprite>& OverrideSprite() const { return mOverride; }
    // What is drawn: the override, else the own sprite (loaded from its path on first use).
    Sprite* ShownSprite();
    // Sizes the node to the shown sprite's natural size; false when there is no sprite.
    bool SetNativeSize(Node& node);

    Color color{255, 255, 255, 255};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1 for a fill bar: the part of the rectangle drawn
    // A sub-rectangle of the sprite in pixels (sprite-sheet frames); w = 0 means the whole sprite.
    RectF sourceRect;
    bool tiled = false;
    Vec2 tileSize;   // the drawn size of one whole sprite in the node's units; 0: its natural size
    int tileBorder = 0;  // sprite pixels at each edge drawn as corners and edges, not repeated inside
    unsigned tileEdges = kTileAllEdges;  // the sides that draw their border; the others show the centre
    Vec2 tileOffset;  // how far before the node's top-left the centre's tiling starts, in the node's units

    std::unique_ptr<Image> CopyForClone() const;

    // A small colour fill is drawn from a texture of exactly its size and colour (made again only
    // when those change): the software renderer copies such a texture much faster than it fills.
    CachedTexture fillTexture;
    int fillWidth = 0, fillHeight = 0;
    Color fillColor;

private:
    std::string mSpritePath;
    std::shared_ptr<Sprite> mSprite;
    std::shared_ptr<Sprite> mOverride;
    bool mTriedLoad = false;
};

}  // namespace platform::ui
