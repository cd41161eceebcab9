/*
 * Gives game code one-line access to the overlays and to sprite loading. The Add and Remove
 * methods hand their arguments to the DialogManager singleton, so they show something only once
 * its Init has found the matching overlay. UpdateSprite goes through ResourceManager instead and
 * handles load errors itself.
 */
#include "ui/EngineHelper.h"

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "platform/ui/Sprite.h"
#include "ui/DialogManager.h"

void EngineHelper::AddTipDialog(const std::string& content) { DialogManager::GetInstance().AddTipDialog(content); }

void EngineHelper::AddPopDialog(const std::string& content, std::function<void()> cbOK, std::function<void()> cbCancel) {
    DialogManager::GetInstance().AddPopDialog(content, std::move(cbOK), std::move(cbCancel));
}

void EngineHelper::AddRewardDialog(PlayerPropertyType type, int count) { DialogManager::GetInstance().AddRewardDialog(type, count); }

void EngineHelper::AddRewardDialog(const std::string& propID, int count) {
    DialogManager::GetInstance().AddRewardDialog(propID, count);
}

void EngineHelper::AddLoadingCricle(float delay) {
    platform::LogInfo("AddLoadingCricle");
    DialogManager::GetInstance().AddLoadingCricle(delay);
}

void EngineHelper::RemoveLoadingCricle() {
    platform::LogInfo("RemoveLoadingCricle");
    DialogManager::GetInstance().RemoveLoadingCricle();
}

void EngineHelper::UpdateSprite(const std::string& resPath, platform::ui::Image& image) {
    // A null result still reaches SetOverrideSprite and clears the override, while a load that
    // throws skips it, so the image keeps what it showed.
    try {
        std::shared_ptr<platform::ui::Sprite> sprite = ResourceManager::GetInstance().LoadResource<platform::ui::Sprite>(resPath);
        if (!sprite) platform::LogWarning("未找到图片:" + resPath);
        image.SetOverrideSprite(std::move(sprite));
    } catch (const std::exception& e) {
        platform::LogError("UpdateSprite " + resPath + ": " + e.what());
    }
}
