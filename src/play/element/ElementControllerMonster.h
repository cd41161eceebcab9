#pragma once
// A monster: each valid tap is one blow of the player and the monster's counter-blow; its hit
// points show as a number and a health bar with a trailing bar. A monster left alone regenerates
// after a quiet second, also on a child map that is not shown.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/MonsterCombat.h"
#include "shell/Callback.h"

class ElementControllerMonster : public ElementControllerBase {
public:
    void Awake() override;
    void OnDestroy() override;
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    void UpdateHp();
    // Every frame: regeneration.
    void RefreshMonsterHp();
    // Every 1/60 s: the trailing bar catches up; a dead monster is switched off.
    void OnBarTick();
    void RemoveSchedule();
    // The counter-blow lands on the player; a player who falls to 0 is weakened.
    void StrikePlayer(int32_t damage);

    platform::ui::Node* hpText = nullptr;
    platform::ui::Node* mRectMask = nullptr;
    platform::ui::Node* mEffectImage = nullptr;
    std::shared_ptr<const ElementDataMonster> elementData;
    int32_t curMapLevel = 0;
    MonsterCombat mCombat;
    BlowOutcome mLastBlow;
    Callback mScheduleTimer;
    Callback mScheduleHpTimer;
    float mSpeed = 0;
    int32_t mShownHp = -1;  // the whole hit points the text shows
};
