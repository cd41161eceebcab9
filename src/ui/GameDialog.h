#pragma once
// The main screen: the top bar of the player's values, the tab bar that slides between the bag,
// the warehouse and the battle panel (which holds the map and is never destroyed), the buttons
// of the world map, the settings, the main city and the features not open yet, and the smooth
// recovery of the troop values: the shown values keep their fractions, the recovery amounts of
// each frame are added to them and their whole parts are written back into the player model.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "shell/IMessageHandler.h"
#include "ui/BaseDialog.h"

class GameDialog : public BaseDialog, public IMessageHandler {
public:
    static constexpr int TAB_BAG = 0;
    static constexpr int TAB_WAREHOUSE = 1;
    static constexpr int TAB_BATTLE = 2;
    // The panels' slide: their width, the design width.
    static constexpr float SLIDE_DISTANCE = 720;
    static constexpr float SLIDE_TIME = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The value tips of the top bar go to ButtonTip, every other button to ButtonEvent.
    bool OnButton(const std::string& parameter) override;
    void ButtonEvent(const std::string& parameter) override;
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override;

    // Redraws the top bar: the model's whole values in the labels, the shown values in the bars.
    void UpdateProperty();
    // Pulses the icon of a grown troop value (HP, ATTACK, DEFENSE, WORKMAN).
    void PlayPropertyType(PlayerPropertyType type);
    // Shows tab index as selected.
    void RefreshButton(int index);
    // The explanation bubble of a top-bar value.
    void ButtonTip(const std::string& parameter);
    // Shows the story's current goal in the goal line when it changed.
    void UpdateGoal();

    // For the automation state and tests.
    int SelectIndex() const { return mSelectIndex; }
    bool IsSliding() const { return IsCreateDialog; }
    platform::ui::Node* CurrentPanel() const { return mCurDialog.lock().get(); }
    platform::ui::Node* BattlePanel() const { return mBattleDialog; }
    struct ShownValues {
        float hp, attack, defense, workman, people;
    };
    ShownValues Shown() const { return {mCurHp, mCurAttack, mCurDefense, mCurWorkman, mCurPeople}; }
    const std::string& GoalText() const { return mGoalShown; }

private:
    // Slides panel (a clone of a template for the bag and the warehouse, the battle panel itself)
    // in for tab index.
    void SwitchTab(int index, platform::ui::Node* panelTemplate);
    // "是否回到主城？", or in the main city itself the tip that the player is already there.
    void AskEnterMainCity();
    void OnSlideEnd(std::shared_ptr<platform::ui::Node> panel, int index);
    static bool IsTipParameter(const std::string& parameter);
    enum class ShownNumber { GOLD, DIAMOND, HP, WORKMAN, ATTACK, DEFENSE, PEOPLE, LEVEL, PRESTIGE, COUNT };
    // Writes text() into the label unless key is what the label shows already.
    void SetNumberLabel(ShownNumber slot, platform::ui::Node* node, int64_t key, const std::function<std::string()>& text);
    // The five shown values in the order troops, attack, defence, workers, population.
    std::array<float*, 5> ShownTroops() { return {&mCurHp, &mCurAttack, &mCurDefense, &mCurWorkman, &mCurPeople}; }

    platform::ui::Node* mGoldText = nullptr;
    platform::ui::Node* mDiamondText = nullptr;
    platform::ui::Node* mHPText = nullptr;
    platform::ui::Node* mAttackText = nullptr;
    platform::ui::Node* mDefenseText = nullptr;
    platform::ui::Node* mWorkmanText = nullptr;
    platform::ui::Node* mPeopleText = nullptr;
    platform::ui::Node* mLevel = nullptr;
    platform::ui::Node* mPrestige = nullptr;
    platform::ui::Node* mPrestigeText = nullptr;  // the prestige gained in the level and its need
    platform::ui::Node* mHP = nullptr;
    platform::ui::Node* mAttack = nullptr;
    platform::ui::Node* mDefense = nullptr;
    platform::ui::Node* mWorkman = nullptr;
    platform::ui::Node* mHPIcon = nullptr;
    platform::ui::Node* mWormanIcon = nullptr;
    platform::ui::Node* mAttackIcon = nullptr;
    platform::ui::Node* mDefenseIcon = nullptr;
    platform::ui::Node* mBubbleWidgetCtrl = nullptr;
    platform::ui::Node* mGoalText = nullptr;
    platform::ui::Node* mBagDialog = nullptr;
    platform::ui::Node* mWareHouseDialog = nullptr;
    platform::ui::Node* mBattleDialog = nullptr;
    std::vector<platform::ui::Node*> mSelectImages;
    std::vector<platform::ui::Node*> mNames;
    std::vector<platform::ui::Node*> mIcons;

    platform::tween::TweenPtr mPropertySequence;
    bool IsCreateDialog = false;
    std::weak_ptr<platform::ui::Node> mCurDialog;
    int32_t mSelectIndex = TAB_BATTLE;
    float mCurHp = 0;
    float mCurAttack = 0;
    float mCurDefense = 0;
    float mCurWorkman = 0;
    float mCurPeople = 0;
    // The goal number the goal line shows (none before the first redraw) and its text.
    std::optional<int32_t> mGoalNumber;
    std::string mGoalShown;
    // What each number label shows, as its key; the lowest value before the first redraw.
    std::array<int64_t, static_cast<size_t>(ShownNumber::COUNT)> mShownNumbers = MakeUnshown();
    static std::array<int64_t, static_cast<size_t>(ShownNumber::COUNT)> MakeUnshown() {
        std::array<int64_t, static_cast<size_t>(ShownNumber::COUNT)> unshown{};
        unshown.fill(std::numeric_limits<int64_t>::min());
        return unshown;
    }

};
