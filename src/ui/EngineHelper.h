#pragma once
// One-call shortcuts for any part of the game: tips, pop-ups, the spinner, the reward pop-up,
// and showing a sprite by resource path on an image widget.
#include <functional>
#include <string>

#include "platform/ui/Image.h"
#include "shell/PlayerPropertyType.h"

class EngineHelper {
public:
    static void AddTipDialog(const std::string& content);
    static void AddPopDialog(const std::string& content, std::function<void()> cbOK, std::function<void()> cbCancel);
    static void AddRewardDialog(PlayerPropertyType type, int count);
    static void AddRewardDialog(const std::string& propID, int count);
    static void AddLoadingCricle(float delay);
    static void RemoveLoadingCricle();
    // Sets the image's override sprite to the sprite at resPath; a missing one is logged and
    // clears the override (the widget shows its own sprite).
    static void UpdateSprite(const std::string& resPath, platform::ui::Image& image);
};
