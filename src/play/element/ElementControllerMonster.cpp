/*
 * Joins the fight computed by mCombat to the monster's view and to the player's properties.
 * InitElement builds the strength from the record and the map level, then starts two timers, one
 * for the trailing bar and one for regeneration. A valid tap goes through Strike, and its outcome
 * decides whether StrikePlayer runs. Taps and regeneration change the same hit points and both
 * finish in UpdateHp, which sets the text, the health bar and the speed of the trailing bar.
 * OnBarTick switches a beaten monster off and ends its own timer.
 */
#include "play/element/ElementControllerMonster.h"

#include <string>

#include "data/StaticDataInterface.h"
#include "map/MapDataManager.h"
#include "platform/ui/Node.h"
#include "play/MapController.h"
#include "play/MapFeedback.h"
#include "play/element/ElementView.h"
#include "player/UserModel.h"
#include "shell/GameConfig.h"
#include "shell/SchedulerManager.h"

namespace {
constexpr float kBarTickInterval = 1.0f / 60.0f;
constexpr const char* kWeakenedTip = "血量降至0，进入虚弱状态";
}  // namespace

void ElementControllerMonster::Awake() {
    ElementControllerBase::Awake();
    hpText = PropertyNode("hpText");
    mRectMask = PropertyNode("mRectMask");
    mEffectImage = PropertyNode("mEffectImage");
}

void ElementControllerMonster::InitElement(std::shared_ptr<const ElementDataBase> data) {
    // InitElement may run again on the same controller; timers left from the earlier run would
    // tick beside the new ones, with their handles overwritten.
    RemoveSchedule();
    elementData = std::dynamic_pointer_cast<const ElementDataMonster>(data);
    if (!elementData) elementData = std::make_shared<ElementDataMonster>();  // a plain record: no strength
    MapDataManager& map = MapDataManager::GetInstance();
    std::shared_ptr<const MapData> mapData = map.GetMapStaticData();
    // Without map data the level is 0, so the growth terms vanish and the monster has the base
    // values of its record.
    curMapLevel = mapData ? static_cast<int32_t>(map.GetNumber(mapData->level)) : 0;
    mCombat = MonsterCombat(MonsterStrength::AtLevel(*elementData, curMapLevel));
    mLastBlow = BlowOutcome{};
    // No hit points ever show as -1, so the first UpdateHp is sure to write the text.
    mShownHp = -1;

    ElementControllerBase::InitElement(std::move(data));

    if (platform::ui::Node* view = GetNode()) {
        // The hit points are written on the health bar, along the top edge.
        platform::ui::Node* back = view->FindChild("HpBack");
        for (platform::ui::Node* bar : {mRectMask, mEffectImage, back, hpText}) ElementView::PinTop(bar, view->size, 3);
        ElementView::SetBarShare(back, view->size.x, 1);
        ElementView::LayoutName(view, mNameText, GetElementData().isTextCenter, back ? back->size.y + 3 : 0);
    }
    UpdateHp();
    // The trailing bar starts level with the health bar, so a newly shown monster does not play a
    // loss it never suffered.
    if (mEffectImage && mRectMask) {
        mEffectImage->size = mRectMask->size;
        mEffectImage->localPosition = mRectMask->localPosition;
    }
    // A monster beaten on an earlier visit has nothing to animate or regain until it is reset.
    if (!IsElementActive()) return;
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    mScheduleTimer = scheduler.Scheduler(Callback::Bind<&ElementControllerMonster::OnBarTick>(this), kBarTickInterval, -1);
    mScheduleHpTimer = scheduler.Scheduler(Callback::Bind<&ElementControllerMonster::RefreshMonsterHp>(this), 0, -1);
}

void ElementControllerMonster::UpdateHp() {
    // Regeneration calls this every frame; the text changes only with the whole hit points.
    auto shown = static_cast<int32_t>(mCombat.CurHp());
    if (hpText && hpText->GetText() && shown != mShownHp) {
        mShownHp = shown;
        hpText->GetText()->SetText(std::to_string(shown) + "/" + std::to_string(mCombat.MaxHp()));
    }
    platform::ui::Node* view = GetNode();
    if (!view || !mRectMask) return;
    // The bar takes the fractional hit points, so it moves smoothly while the text stands still.
    ElementView::SetBarShare(mRectMask, view->size.x, mCombat.CurHp() / static_cast<float>(mCombat.MaxHp()));
    // A tenth of the gap per tick: if the health bar drops from 100 to 40 wide, the trailing bar
    // loses 6 a tick and arrives after about ten. A negative speed after regeneration does no
    // harm, as OnBarTick subtracts only while the trailing bar is the longer one.
    if (mEffectImage) mSpeed = (mEffectImage->size.x - mRectMask->size.x) / 10.0f;
}

void ElementControllerMonster::OnBarTick() {
    if (mEffectImage && mRectMask && GetNode()) {
        float width = mEffectImage->size.x;
        if (width > mRectMask->size.x)
            width -= mSpeed;
        // Stops an overshoot, such as 45 less 6 against a health bar of 40, and pulls the trailing
        // bar along at once when regeneration makes the health bar longer.
        if (width < mRectMask->size.x) width = mRectMask->size.x;
        ElementView::SetBarShare(mEffectImage, GetNode()->size.x, width / GetNode()->size.x);
    }
    if (IsDead || mCombat.IsFallen()) {
        SetElementActive(false);
        SchedulerManager::GetInstance().Cancel(mScheduleTimer);
    }
}

// The rate is a share of the maximum per second, scaled by the frame time. The view is touched
// only when Regenerate reports that it ran.
void ElementControllerMonster::RefreshMonsterHp() {
    if (IsDead) return;
    float rate = StaticDataInterface::ConfigInfo().GetFloat("RECOVERY_MONSTER_HP");
    if (mCombat.Regenerate(SchedulerManager::GetInstance().FrameTime(), rate)) UpdateHp();
}

void ElementControllerMonster::OnVaildTap() {
    if (IsDead || !IsElementActive()) return;
    MapController* map = GetBigMapCtrl();
    if (map) map->OnPlayerBattle();

    UserModel& player = UserModel::GetInstance();
    // The player's values are copied before the blow, so the counter-blow is worked out from the
    // state in which the player struck.
    mLastBlow = mCombat.Strike(CombatPlayer::Read(player), CombatDice::Game(), GameConfig::RECOVER_IDLE_INTERVAL_TIME);
    if (mLastBlow.counterDrawn && !mLastBlow.missed) StrikePlayer(mLastBlow.counterDamage);

    CheckAddRuntimeData();
    if (map && GetNode()) map->PlayAnimation(GetNode()->WorldPosition(), MapFeedback::kMonsterClip, 1);
    UpdateHp();
    ElementControllerBase::OnVaildTap();
    // Strike sets anything below zero to exactly 0, so the equality holds for every overkill. A
    // fraction left over from regeneration keeps the monster alive: 10.4 less 10 is not death.
    if (mCombat.CurHp() == 0) OnDead(true);
}

void ElementControllerMonster::StrikePlayer(int32_t damage) {
    UserModel& player = UserModel::GetInstance();
    // Must be read before the reduction below; afterwards a fresh fall could not be told from a
    // blow on a player already at 0.
    const bool wasStanding = player.GetPropertyNumber(PlayerPropertyType::CUR_HP) > 0;
    player.UpdateProperty(PlayerPropertyType::CUR_HP, OperatorType::REDUCE, damage);
    if (player.GetPropertyNumber(PlayerPropertyType::CUR_HP) <= 0) {
        player.UpdateProperty(PlayerPropertyType::CUR_ATTACK, OperatorType::EQUAL, 0);
        player.UpdateProperty(PlayerPropertyType::CUR_DEFENSE, OperatorType::EQUAL, 0);
        // Told when the player falls, not again at every blow while weakened.
        if (wasStanding) Tell(kWeakenedTip);
    }
    if (MapController* map = GetBigMapCtrl()) map->PlayHurt();
}

// Both callbacks are bound to this object, so they have to be cancelled before it goes away. It
// also runs on the first InitElement, when nothing has been scheduled yet.
void ElementControllerMonster::RemoveSchedule() {
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    scheduler.Cancel(mScheduleTimer);
    scheduler.Cancel(mScheduleHpTimer);
}

void ElementControllerMonster::OnDestroy() {
    ElementControllerBase::OnDestroy();
    RemoveSchedule();
}

void ElementControllerMonster::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["hp"] = static_cast<int32_t>(mCombat.CurHp());
    state["hp_exact"] = mCombat.CurHp();
    state["max_hp"] = mCombat.MaxHp();
    state["attack"] = mCombat.Attack();
    state["level"] = curMapLevel;
    state["rest_left"] = mCombat.RestLeft();
    // This is the player's state now; the flag of the same name in last_blow tells how the player
    // stood when that blow was struck.
    state["weakened"] = UserModel::GetInstance().GetPropertyNumber(PlayerPropertyType::CUR_HP) <= 0;
    state["hp_text"] = platform::ui::LabelText(hpText);
    const BlowOutcome& blow = mLastBlow;
    state["last_blow"] = {{"r", blow.r},           {"c", blow.c},
                          {"m", blow.m},           {"damage", blow.damage},
                          {"critical", blow.critical}, {"weakened", blow.weakened},
                          {"counter_drawn", blow.counterDrawn}, {"missed", blow.missed},
                          {"counter_damage", blow.counterDamage}};
}
