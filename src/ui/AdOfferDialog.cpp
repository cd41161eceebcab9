/*
 * Shows what a reward row contains and passes the player's choice to the callback given on
 * opening. Awake finds the nodes, and Start then reads the parameters and fills the slots. A
 * button press and the dialog's destruction both go through Answer, which empties the callback
 * before calling it, so only the first of them reaches the opener.
 */
#include "ui/AdOfferDialog.h"

#include <algorithm>

#include "data/RewardItems.h"
#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"

namespace {
// Distance between slot centres: two shown slots sit at x -80 and 80, three at -160, 0 and 160.
constexpr float kSlotSpacing = 160;
}  // namespace

void AdOfferDialog::Awake() {
    mDescribe = PropertyNode("mDescribe");
    mSlots = PropertyNodeList(*this, "mSlots");
}

void AdOfferDialog::Start() {
    // The cast matches only this exact std::function type; a lambda stored directly in the any
    // gives null and leaves mAnswer empty.
    if (const std::any* answer = GetParameter("answer"))
        if (const auto* callback = std::any_cast<std::function<void(bool)>>(answer)) mAnswer = *callback;
    std::string rewardId;
    if (const std::any* reward = GetParameter("reward"))
        if (const auto* id = std::any_cast<std::string>(reward)) rewardId = *id;

    const StaticData::Static_Reward_t* row = StaticDataInterface::RewardInfo().GetData(rewardId);
    if (!row) platform::LogWarning("advertising offer: no reward row " + rewardId);
    std::vector<RewardItem> items = row ? ListRewardItems(*row) : std::vector<RewardItem>{};
    if (row) SetLabel(mDescribe, row->describe);
    else SetLabel(mDescribe, "看完广告即可获得奖励");
    const size_t shown = std::min(items.size(), mSlots.size());
    for (size_t i = 0; i < mSlots.size(); ++i) {
        platform::ui::Node* slot = mSlots[i];
        slot->SetActive(i < shown);
        // Past this test shown is at least 1, so the unsigned shown - 1 below cannot wrap around.
        if (i >= shown) continue;
        // The shown slots centred in their row.
        slot->localPosition.x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * kSlotSpacing;
        SetLabel(slot->FindChild("Count"), items[i].name + " ×" + std::to_string(items[i].count));
        if (platform::ui::Node* icon = slot->FindChild("Icon")) {
            // An entry without a picture shows none rather than a blank square.
            icon->SetActive(!items[i].iconPath.empty());
            if (!items[i].iconPath.empty()) EngineHelper::UpdateSprite(items[i].iconPath, icon->AddImage());
        }
    }
}

void AdOfferDialog::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter != "Watch" && parameter != "Cancel") return;
    // Answered before the dialog is destroyed, so the false from OnDestroy finds no callback left.
    Answer(parameter == "Watch");
    DialogManager::GetInstance().DestroyDialog(this, false);
}

void AdOfferDialog::OnDestroy() { Answer(false); }

void AdOfferDialog::Answer(bool watch) {
    // Taken out first: the answer may open another offer.
    std::function<void(bool)> answer = std::move(mAnswer);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    mAnswer = nullptr;
    if (answer) answer(watch);
}
