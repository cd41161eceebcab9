#include "ui/RewardDialog.h"

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "ui/EngineHelper.h"
#include "ui/TipDialog.h"

namespace {
IRewardInfoSource* gInfoSource = nullptr;
}

void RewardDialog::SetInfoSource(IRewardInfoSource* source) { gInfoSource = source; }

void RewardDialog::Awake() { mTipPrefab = PropertyNode("tipPrefab"); }

void RewardDialog::AddReward(PlayerPropertyType type, int count) {
    std::string icon, name;
    if (!gInfoSource || !gInfoSource->PropertyInfo(type, icon, name)) {
        platform::LogWarning("reward pop-up: no icon and name for property " + std::string(PlayerPropertyTypeName(type)));
        return;
    }
    AddRewardTip(icon, name, count);
}

void RewardDialog::AddReward(const std::string& propID, int count) {
    std::string icon, name;
    if (!gInfoSource || !gInfoSource->PropInfo(propID, icon, name)) {
        platform::LogWarning("reward pop-up: no icon and name for prop " + propID);
        return;
    }
    AddRewardTip(icon, name, count);
}

void RewardDialog::AddRewardTip(const std::string& iconPath, const std::string& name, int count) {
    platform::ui::Node* node = GetNode();
    if (!node || !mTipPrefab) return;
    float y0 = mTipPrefab->localPosition.y;
    platform::ui::Node* tip = node->AddChild(mTipPrefab->Clone());
    tip->scale = {1, 1};
    tip->localPosition = {0, y0};
    if (platform::ui::Node* label = tip->Find("TextName"); label && label->GetText()) label->GetText()->SetText(name);
    if (platform::ui::Node* label = tip->Find("TextCount"); label && label->GetText())
        label->GetText()->SetText(" X " + std::to_string(count));
    if (platform::ui::Node* icon = tip->Find("ImageBg/ImageIcon")) EngineHelper::UpdateSprite(iconPath, icon->AddImage());
    tip->Show();
    FloatTipUp(*tip, y0);
}
