/*
 * Loads map templates and pictures by path through ResourceManager and turns every load failure
 * into a log line, so a std::exception from the loader does not reach the caller. Callers of
 * Instantiate must handle nullptr.
 */
#include "play/PlayViews.h"

#include <exception>

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTemplate.h"

namespace PlayViews {

std::shared_ptr<platform::ui::Node> Instantiate(const std::string& path) {
    try {
        if (auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>(path)) return prefab->Instantiate();
        platform::LogError("未找到模板:" + path);
    } catch (const std::exception& e) {
        platform::LogError("loading " + path + " failed: " + e.what());
    }
    return nullptr;
}

void SetSprite(platform::ui::Image& image, const std::string& path) {
    std::shared_ptr<platform::ui::Sprite> sprite;
    try {
        sprite = ResourceManager::GetInstance().LoadResource<platform::ui::Sprite>(path);
    } catch (const std::exception& e) {
        platform::LogError("loading " + path + " failed: " + e.what());
    }
    // Reached with null both after a throw and after an empty result, so a throw logs an error and
    // then this warning. The null sprite is still passed on, which clears an earlier override.
    if (!sprite) platform::LogWarning("未找到图片:" + path);
    image.SetOverrideSprite(std::move(sprite));
}

}  // namespace PlayViews
