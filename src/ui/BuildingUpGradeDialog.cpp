/*
 * Shows one building's next upgrade and carries it out. Start takes the building id from the
 * parameters, and InitUI turns it into a plan that fills the labels, the cost slots and the two
 * flags isEnough and isMaxLevel. Upgrade works from that stored plan and those flags when "OK"
 * arrives, then runs InitUI again so that the same dialog moves on. Awake has to bind the nodes
 * before InitUI uses them.
 */
#include "ui/BuildingUpGradeDialog.h"

#include <algorithm>
#include <any>

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"

using platform::ui::Node;

namespace {

// An unknown prop id gives an empty path, which InitUI takes as "no icon".
std::string IconOf(const UpgradeCost& cost) {
    if (!cost.isProp) return GameCommonFunction::GetImagePathByPlayerPropertyType(cost.type);
    const auto* prop = StaticDataInterface::PropInfo().GetData(cost.propId);
    return prop ? GameCommonFunction::GetImagePathByProp(*prop) : std::string();
}
}  // namespace

void BuildingUpGradeDialog::Awake() {
    mBuildingName = PropertyNode("mBuildingName");
    mBuildingLevel = PropertyNode("mBuildingLevel");
    mBuildingDes = PropertyNode("mBuildingDes");
    mBuildGradeDes = PropertyNode("mBuildGradeDes");
    mMaxPanel = PropertyNode("mMaxPanel");
    mSlots = PropertyNodeList(*this, "mSlots");
    mPropIcon = PropertyNodeList(*this, "mPropIcon");
    mPropCount = PropertyNodeList(*this, "mPropCount");
}

void BuildingUpGradeDialog::Start() {
    if (const std::any* id = GetParameter("buildingId")) {
        // any_cast matches the exact stored type, so an id passed as a string literal, held as
        // const char*, needs the second cast.
        if (const auto* text = std::any_cast<std::string>(id)) mBuildId = *text;
        else if (const auto* literal = std::any_cast<const char*>(id)) mBuildId = *literal;
    }
    InitUI();
}

// Equal counts are covered: 5 of 5 is green, 4 of 5 red.
std::string BuildingUpGradeDialog::GetCount(int ownCount, int reqCount) {
    return std::string(ownCount < reqCount ? "<color=red>" : "<color=green>") + std::to_string(ownCount) + "</color>/" +
           std::to_string(reqCount);
}

// Without a row the building id stands in for the name and both descriptions are blank.
void BuildingUpGradeDialog::SetTexts(const StaticData::Static_Upgrade_t* row, const std::string& levelText) {
    // The table's texts are shown as they stand, without the text lookup.
    SetLabel(mBuildingName, row ? row->remark : mBuildId);
    SetLabel(mBuildingLevel, levelText);
    SetLabel(mBuildingDes, row ? row->describe : "");
    SetLabel(mBuildGradeDes, row ? row->getPropertyDescribe : "");
}

void BuildingUpGradeDialog::InitUI() {
    // A refresh may need fewer slots than the level before, so all are hidden and the filled ones
    // shown again.
    for (Node* slot : mSlots) slot->Hide();
    // Stays true on the early return below, so that Upgrade passes its cost check and reports the
    // maximum level instead of missing goods.
    isEnough = true;
    mPlan = BuildingUpgrade::Plan(mBuildId, UserModel::GetInstance());
    isMaxLevel = mPlan.state == BuildingUpgrade::State::MAX_LEVEL;
    if (mPlan.state != BuildingUpgrade::State::UPGRADABLE) {
        if (mMaxPanel) mMaxPanel->Hide();
        SetTexts(mPlan.row, isMaxLevel ? MAX_LEVEL_TEXT : NO_UPGRADE_TEXT);
        return;
    }
    if (mMaxPanel) mMaxPanel->Show();
    SetTexts(mPlan.row, "Lv." + std::to_string(mPlan.level) + " -> Lv." + std::to_string(mPlan.level + 1));
    isEnough = mPlan.IsEnough();
    // The three lists are bound separately; the shortest bounds the index into each.
    size_t slotCount = std::min({mSlots.size(), mPropIcon.size(), mPropCount.size()});
    if (mPlan.costs.size() > slotCount)
        platform::LogWarning("building " + mBuildId + " has " + std::to_string(mPlan.costs.size()) + " costs for " +
                             std::to_string(slotCount) + " slots; the others are checked but not shown");
    for (size_t i = 0; i < mPlan.costs.size() && i < slotCount; ++i) {
        const UpgradeCost& cost = mPlan.costs[i];
        if (Node* icon = mPropIcon[i]; icon->GetImage()) {
            std::string path = IconOf(cost);
            if (path.empty()) icon->GetImage()->SetOverrideSprite(nullptr);
            else EngineHelper::UpdateSprite(path, *icon->GetImage());
        }
        SetLabel(mPropCount[i], GetCount(cost.own, cost.need));
        mSlots[i]->Show();
    }
}

void BuildingUpGradeDialog::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter == "OK") Upgrade();
    else if (parameter == "Close") DialogManager::GetInstance().DestroyDialog(this, false);
}

void BuildingUpGradeDialog::Upgrade() {
    // NO_ROW leaves isEnough true and isMaxLevel false, so without this check the call would reach
    // Apply.
    if (mPlan.state == BuildingUpgrade::State::NO_ROW) {
        EngineHelper::AddTipDialog(NO_UPGRADE_TEXT);
        return;
    }
    if (!isEnough) {
        EngineHelper::AddTipDialog(NOT_ENOUGH_TEXT);
        return;
    }
    if (isMaxLevel) {
        EngineHelper::AddTipDialog(MAX_LEVEL_TEXT);
        return;
    }
    // Apply checks the costs again: an event may have spent gold or props since the dialog opened.
    if (!mPlan.Apply(UserModel::GetInstance())) {
        EngineHelper::AddTipDialog(NOT_ENOUGH_TEXT);
        InitUI();
        return;
    }
    EngineHelper::AddTipDialog("升级成功");
    // The plan just applied describes the level left behind; "OK" needs a new one before it can be
    // pressed again.
    InitUI();
}
