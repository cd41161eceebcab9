/*
 * Shows gains as floating tips. Both AddReward overloads resolve an icon path and a name, from the
 * property type or the prop table, and hand them to AddRewardTip, which either adds to a tip still
 * in the shared stack or pushes a new one. The stack belongs to the dialog manager, and the tips
 * are placed under this overlay's node.
 */
#include "ui/RewardDialog.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "ui/EngineHelper.h"
#include "ui/DialogManager.h"
#include "ui/FloatingTipStack.h"

void RewardDialog::Awake() { mTipPrefab = PropertyNode("tipPrefab"); }

void RewardDialog::AddReward(PlayerPropertyType type, int count) {
    AddRewardTip(GameCommonFunction::GetImagePathByPlayerPropertyType(type), GameCommonFunction::GetImagePlayerPropertyName(type),
                 count);
}

void RewardDialog::AddReward(const std::string& propID, int count) {
    const auto* prop = StaticDataInterface::PropInfo().GetData(propID);
    if (!prop) {
        // A gain of a prop the table does not know still shows, with its id and no icon.
        platform::LogWarning("reward of unknown prop " + propID);
        AddRewardTip("", propID, count);
        return;
    }
    AddRewardTip(GameCommonFunction::GetImagePathByProp(*prop), GameCommonFunction::GetText(prop->name), count);
}

void RewardDialog::AddRewardTip(const std::string& iconPath, const std::string& name, int count) {
    platform::ui::Node* node = GetNode();
    if (!node || !mTipPrefab) return;
    // Gains of one resource while its tip is shown add up in that tip.
    FloatingTipStack& stack = DialogManager::GetInstance().FloatingTips();
    // Icon and name together identify a kind of gain, so two props with the same name but
    // different icons get separate tips.
    const std::string key = "reward:" + iconPath + "|" + name;
    platform::ui::Node* tip = nullptr;
    int total = count;
    if (FloatingTipStack::Tip* shown = stack.Find(key)) {
        // The sum is kept in the stack's entry: a gain of 5 followed by one of 3 makes the label
        // read " X 8".
        total = shown->count += count;
        tip = shown->node.lock().get();
        stack.Refresh(*shown);
    } else {
        tip = stack.Push(*node, *mTipPrefab, key, count);
        platform::ui::SetLabel(tip->Find("TextName"), name);
        if (platform::ui::Node* icon = tip->Find("ImageBg/ImageIcon"); icon && !iconPath.empty())
            EngineHelper::UpdateSprite(iconPath, icon->AddImage());
    }
    if (tip) platform::ui::SetLabel(tip->Find("TextCount"), " X " + std::to_string(total));
}
