/*
 * Chooses and lazily loads the sprite an image shows, sizes nodes to it and copies images for
 * clones.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiAssets.h"

namespace platform::ui {

void Image::SetSpritePath(std::string path) {
    mSpritePath = std::move(path);
    // Dropping the sprite and the flag makes the next ShownSprite load the new path; an override
    // stays in place.
    mSprite.reset();
    mTriedLoad = false;
}

Sprite* Image::ShownSprite() {
    if (mOverride) return mOverride.get();
    if (!mSprite && !mTriedLoad && !mSpritePath.empty()) {
        // Set before loading, so a failed path is not tried again at every call.
        mTriedLoad = true;
        mSprite = UiAssets::GetInstance().LoadSprite(mSpritePath);
    }
    return mSprite.get();
}

bool Image::SetNativeSize(Node& node) {
    Sprite* sprite = ShownSprite();
    if (!sprite) return false;
    // A sheet frame counts with its own size, not that of the whole sheet.
    if (sourceRect.w > 0) node.size = {sourceRect.w, sourceRect.h};
    else node.size = {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
    return true;
}

// Sprites are shared with the clone, not loaded again. The fill texture is left out, since it
// cannot be copied; new settings must be added here by hand.
std::unique_ptr<Image> Image::CopyForClone() const {
    auto copy = std::make_unique<Image>();
    copy->color = color;
    copy->fillMethod = fillMethod;
    copy->fillAmount = fillAmount;
    copy->sourceRect = sourceRect;
    copy->tiled = tiled;
    copy->tileSize = tileSize;
    copy->tileBorder = tileBorder;
    copy->tileEdges = tileEdges;
    copy->tileOffset = tileOffset;
    copy->mSpritePath = mSpritePath;
    copy->mSprite = mSprite;
    copy->mOverride = mOverride;
    copy->mTriedLoad = mTriedLoad;
    return copy;
}

}  // namespace platform::ui
