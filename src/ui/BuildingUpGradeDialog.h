#pragma once
// The building-upgrade dialog, opened with {"buildingId" → id}: the building's name, level and
// texts, the costs of the next level in a row of slots (properties first, then props) with what
// the player holds, and "OK" to pay and upgrade; it stays open on the next level.
#include <string>
#include <vector>

#include "player/BuildingUpgrade.h"
#include "ui/BaseDialog.h"

class BuildingUpGradeDialog : public BaseDialog {
public:
    static constexpr const char* MAX_LEVEL_TEXT = "已经升到满级";
    static constexpr const char* NOT_ENOUGH_TEXT = "消耗物品不足 ！ ！";
    static constexpr const char* NO_UPGRADE_TEXT = "该建筑暂时无法升级";

    void Awake() override;
    void Start() override;
    // "OK" upgrades, "Close" closes.
    void ButtonEvent(const std::string& parameter) override;

    void InitUI();
    // "<color=red>3</color>/5" when short, green when covered.
    static std::string GetCount(int ownCount, int reqCount);

    const BuildingUpgrade& Plan() const { return mPlan; }
    bool IsEnough() const { return isEnough; }
    bool IsMaxLevel() const { return isMaxLevel; }

private:
    void Upgrade();
    void SetTexts(const StaticData::Static_Upgrade_t* row, const std::string& levelText);

    platform::ui::Node* mBuildingName = nullptr;
    platform::ui::Node* mBuildingLevel = nullptr;
    platform::ui::Node* mBuildingDes = nullptr;
    platform::ui::Node* mBuildGradeDes = nullptr;
    platform::ui::Node* mMaxPanel = nullptr;
    // The cost slots: their holders, icons and count labels, slot by slot.
    std::vector<platform::ui::Node*> mSlots;
    std::vector<platform::ui::Node*> mPropIcon;
    std::vector<platform::ui::Node*> mPropCount;

    std::string mBuildId;
    BuildingUpgrade mPlan;
    bool isEnough = true;
    bool isMaxLevel = false;
};
