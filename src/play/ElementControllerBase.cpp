/*
 * Runs one map element on two separate switches: the show condition, kept in IsActive and applied
 * to the view's root, and the enabled flag, kept in the runtime record and applied to the root's
 * children. InitElement stores the data, dresses the widgets and then attaches a saved or fresh
 * record, so it has to run before taps, arrivals or cool-downs can act. A touch goes from
 * ButtonClick through OnTap and perhaps a hold timer to OnVaildTap, which counts it, raises
 * triggers and pays the reward. Cool-downs tick down by frame time and are corrected from the
 * world clock on arrival. A fresh record reaches the store at the first change worth keeping.
 */
#include "play/ElementControllerBase.h"

#include <string>
#include <vector>

#include "data/GameCommonFunction.h"
#include "data/RewardItems.h"
#include "data/StaticDataInterface.h"
#include "events/EventExecManager.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "play/ChildMapController.h"
#include "play/ElementCoolDown.h"
#include "play/IMapDialogPresenter.h"
#include "play/MapController.h"
#include "play/PlayViews.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"

namespace {

// GetElementId returns a reference, so the empty answer has to be an object that outlives the
// call.
const std::string kNoId;

void PlaySoundFile(const std::string& path) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySound(path, 1.0f);
}

void PlayTapSound(ElementType type) {
    const char* file = type == ElementType::MONSTER      ? "tap_monster_default.mp3"
                       : type == ElementType::COLLECTION ? "tap_collection_default.mp3"
                                                         : "tap_default.mp3";
    PlaySoundFile(std::string(Config::SOUND_RES_PATH_ROOT) + file);
}

// The alpha of every text and image below the node (not the node itself).
void SetObjectAlpha(platform::ui::Node& node, float alpha) {
    // The alpha is overwritten, not multiplied, so repeated dimming does not add up. The added 0.5
    // rounds to the nearest step: 0.5 gives 128 and 1.0 gives 255.
    for (const auto& child : node.Children()) {
        if (auto* text = child->GetText()) text->color.a = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        if (auto* image = child->GetImage()) image->color.a = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        SetObjectAlpha(*child, alpha);
    }
}

}  // namespace

void ElementControllerBase::Awake() {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    // A template may name its widgets in the behaviour's properties; otherwise the usual names.
    auto widget = [this, node](const char* property, const char* name) {
        return Property(property).empty() ? node->FindChild(name) : PropertyNode(property);
    };
    mBgImage = widget("mBgImage", "Bg");
    mIconImage = widget("mIconImage", "Icon");
    mNameText = widget("mNameText", "Name");
}

void ElementControllerBase::Attach(MapController* mapController, ChildMapController* childMapController) {
    mMapController = mapController;
    mChildMapController = childMapController;
}

const std::string& ElementControllerBase::GetElementId() const {
    return mElementDataBase && mElementDataBase->id ? *mElementDataBase->id : kNoId;
}

void ElementControllerBase::ShowImageRes(platform::ui::Node* node, const std::string& imageResId) {
    if (!node || imageResId.empty()) return;
    PlayViews::SetSprite(node->AddImage(), GameCommonFunction::GetImagePathByFile(StaticDataInterface::ImageResInfo().GetFileName(imageResId)));
}

// The data is stored before anything else because GetElementType and GetElementId, used further
// down, read it. It arrives as a by-value pointer, so ResetElement can pass the member itself.
void ElementControllerBase::InitElement(std::shared_ptr<const ElementDataBase> data) {
    IsDead = false;
    mElementDataBase = std::move(data);
    const ElementDataBase& element = *mElementDataBase;
    platform::ui::Node* node = GetNode();

    // The state is set directly instead of through UpdateActiveState, so building an element
    // raises no ACTIVE or UN_ACTIVE events.
    IsActive = MapDataManager::GetInstance().IsCondtionTrue(element.showCondition);
    SetActive(IsActive);

    if (mBgImage && node) mBgImage->size = node->size;
    if (element.bgResId && !element.bgResId->empty()) ShowImageRes(mBgImage, *element.bgResId);

    if (mIconImage) {
        if (!element.iconResId || element.iconResId->empty()) {
            mIconImage->Hide();
        } else {
            ShowImageRes(mIconImage, *element.iconResId);
            mIconImage->Show();
            // The native size is taken after the sprite was set, so it belongs to this icon. The
            // scale then works on top of it, and a stored scale of 0 counts as 1, since it would
            // otherwise make the icon vanish.
            if (mIconImage->GetImage()) mIconImage->GetImage()->SetNativeSize(*mIconImage);
            float scale = element.iconScale == 0 ? 1.0f : element.iconScale;
            mIconImage->scale = {scale, scale};
        }
    }

    platform::ui::SetLabel(mNameText, element.name ? GameCommonFunction::GetText(*element.name) : std::string());
    if (element.isTextCenter && mNameText && mNameText->GetText()) {
        mNameText->localPosition = {0, 0};
        mNameText->GetText()->align = platform::ui::HAlign::Center;
        mNameText->GetText()->valign = platform::ui::VAlign::Middle;
    }

    // Comes last: a record that is switched off hides the children, which has to win over the icon
    // shown above.
    InitMapRuntimeData();
}

void ElementControllerBase::InitMapRuntimeData() {
    mElementRuntimeDataBase = MapDataManager::GetInstance().GetElementRuntimeData(GetElementId());
    if (mElementRuntimeDataBase) {
        mIsAddRuntimeData = true;
    } else {
        // The fresh record stays with the controller until CheckAddRuntimeData stores it, so
        // building an element nobody has touched adds nothing to the store.
        mElementRuntimeDataBase = std::make_shared<ElementRuntimeDataBase>(GetElementType());
        mIsAddRuntimeData = false;
    }
    // Just the off state is applied here. Children hidden earlier are not switched back on, which
    // is why ResetElement does that itself before rebuilding.
    if (!mElementRuntimeDataBase->mActive()) SetElementActive(false);
    RefreshCoolDownLook();
}

void ElementControllerBase::CheckAddRuntimeData() {
    if (mIsAddRuntimeData || !mElementRuntimeDataBase) return;
    MapDataManager::GetInstance().AddElementRuntimeData(GetElementId(), mElementRuntimeDataBase);
    mIsAddRuntimeData = true;
}

// Follows the show condition and acts on the root node, or on the alpha below it for MOVE
// elements, which therefore stay in view at half strength. The enabled flag is left alone.
void ElementControllerBase::SetActive(bool active) {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    if (GetElementType() == ElementType::MOVE)
        SetObjectAlpha(*node, active ? 1.0f : 0.5f);
    else
        node->SetActive(active);
}

// Switches the children and leaves the root as it is, so an enabled element can still be hidden by
// its show condition, and the other way round.
void ElementControllerBase::SetElementActive(bool isActive) {
    if (mElementRuntimeDataBase && mElementRuntimeDataBase->mActive() != isActive) mElementRuntimeDataBase->mActive(isActive);
    if (platform::ui::Node* node = GetNode())
        for (const auto& child : node->Children()) child->SetActive(isActive);
    // The cool-down look is itself a child of the node, so the loop may just have switched it on
    // without a cool-down running. The refresh puts it right.
    RefreshCoolDownLook();
}

// False without a record, so callers that pass this check may use the record without testing it
// for null.
bool ElementControllerBase::IsElementActive() const { return mElementRuntimeDataBase && mElementRuntimeDataBase->mActive(); }

bool ElementControllerBase::UpdateActiveState() {
    bool shown = MapDataManager::GetInstance().IsCondtionTrue(mElementDataBase->showCondition);
    if (shown == IsActive) return false;
    // Changed before the hooks run, so code reached from them already sees the new state. Events
    // are raised on a change alone; an unchanged condition returned above.
    IsActive = shown;
    SetActive(IsActive);
    if (IsActive)
        OnElementActive();
    else
        OnElementUnActive();
    return true;
}

void ElementControllerBase::OnElementActive() {
    if (!IsElementActive()) return;
    // Used as a mark more than a count: it goes from 0 to 1 here and is not raised further, so
    // FIRST_ACTIVE comes once per record, ahead of the ACTIVE of the same change.
    if (mElementRuntimeDataBase->mElementActiveTimes() == 0) {
        mElementRuntimeDataBase->mElementActiveTimes(1);
        CheckEventTrigger(EventTriggerType::FIRST_ACTIVE);
    }
    CheckAddRuntimeData();
    CheckEventTrigger(EventTriggerType::ACTIVE);
}

void ElementControllerBase::OnElementUnActive() {
    if (IsElementActive()) CheckEventTrigger(EventTriggerType::UN_ACTIVE);
}

// The show state and the cool-down are brought up to date before the arrival triggers. On a first
// visit where the element also becomes shown, the order is FIRST_ACTIVE, ACTIVE,
// PLAYER_FIRST_ENTER, PLAYER_ENTER; a later visit with no change raises just PLAYER_ENTER.
void ElementControllerBase::OnPlayerEnterChildMap() {
    if (!IsElementActive()) return;
    if (mElementRuntimeDataBase->mMapActiveTimes() == 0)
        OnPlayerFirstEnterChildMap();
    else {
        UpdateActiveState();
        UpdateCoolDownState();
    }
    CheckEventTrigger(EventTriggerType::PLAYER_ENTER);
}

void ElementControllerBase::OnPlayerFirstEnterChildMap() {
    // Marked and stored before any trigger, so the first visit is not taken for a first one again.
    mElementRuntimeDataBase->mMapActiveTimes(1);
    CheckAddRuntimeData();
    UpdateActiveState();
    UpdateCoolDownState();
    CheckEventTrigger(EventTriggerType::PLAYER_FIRST_ENTER);
}

void ElementControllerBase::OnPlayerLeaveChildMap() {
    if (IsElementActive()) CheckEventTrigger(EventTriggerType::PLAYER_LEAVE);
}

bool ElementControllerBase::OnButton(const std::string&) {
    ButtonClick();
    return true;
}

void ElementControllerBase::ButtonClick() {
    // The touch animation answers every touch, also one on a disabled or cooling element that
    // leads to nothing else.
    if (mMapController) mMapController->PlayTouchAnimation();
    // OnTap may charge the player in a kind's override, so it is called once per touch and just
    // before the tap is started.
    if (!IsElementActive() || !OnTap()) return;
    if (mElementDataBase->tapRequireTime > 0) {
        mTapTimer = Callback::Bind<&ElementControllerBase::OnTapTimer>(this);
        SchedulerManager::GetInstance().SchedulerOnce(mTapTimer, mElementDataBase->tapRequireTime);
    } else {
        OnVaildTap();
    }
}

void ElementControllerBase::OnTapTimer() {
    // Cleared before the tap runs: while the timer is set, IsHolding is true and OnTap refuses new
    // touches.
    mTapTimer = Callback();
    OnVaildTap();
}

bool ElementControllerBase::OnTap() {
    if (!IsElementActive()) return false;
    // A touch during a cool-down raises COOL_DOWN_CLICKED and is not counted as a tap.
    if (mElementRuntimeDataBase->mCoolDown() > 0) {
        OnCoolDownTap();
        return false;
    }
    // A second touch during the hold time is refused, so with a hold of 2 seconds three quick
    // touches still make one tap.
    return !mTapTimer;
}

void ElementControllerBase::OnCoolDownTap() { CheckEventTrigger(EventTriggerType::COOL_DOWN_CLICKED); }

void ElementControllerBase::OnVaildTap() {
    // Checked again because the element may have been switched off during the hold time.
    if (!IsElementActive()) return;
    const ElementDataBase& element = *mElementDataBase;
    if (!element.soundResId || element.soundResId->empty())
        PlayTapSound(element.type);
    else
        PlaySoundFile(std::string(Config::SOUND_RES_PATH_ROOT) + StaticDataInterface::SoundResInfo().GetFileName(*element.soundResId) + ".mp3");

    // Whether this tap is the first after an ended cool-down is decided before the tap's own
    // events run: a CLICKED event that starts a new cool-down must not count as its end.
    const bool endsCoolDown = !mElementRuntimeDataBase->mCoolDownEndClicked();
    // Raised before the triggers, so the first tap is the one that finds 1. That tap raises
    // FIRST_CLICKED and then CLICKED; the second raises CLICKED alone.
    mElementRuntimeDataBase->mCurTapTimes(mElementRuntimeDataBase->mCurTapTimes() + 1);
    if (mElementRuntimeDataBase->mCurTapTimes() == 1) CheckEventTrigger(EventTriggerType::FIRST_CLICKED);
    CheckAddRuntimeData();
    CheckEventTrigger(EventTriggerType::CLICKED);
    if (endsCoolDown) {
        // Told for every kind, also when a CLICKED event of this tap already started the next
        // cool-down: that one keeps its own mark, to be told at the tap after it.
        if (!mElementRuntimeDataBase->mCoolDownEndClicked() && mElementRuntimeDataBase->mCoolDown() <= 0)
            OnCoolDownEndTap();
        else
            CheckEventTrigger(EventTriggerType::COOL_DOWN_END_CLICKED);
    }
    if (element.everyTapRewordId && !element.everyTapRewordId->empty())
        SendReward(StaticDataInterface::RewardInfo().GetData(*element.everyTapRewordId));
}

void ElementControllerBase::OnCoolDownEndTap() {
    if (!IsElementActive()) return;
    // Marks the ended cool-down as told, so later taps stay quiet until SetCoolDown or CoolDownEnd
    // clears the mark again.
    mElementRuntimeDataBase->mCoolDownEndClicked(true);
    CheckEventTrigger(EventTriggerType::COOL_DOWN_END_CLICKED);
}

void ElementControllerBase::SetCoolDown(int64_t coolDown) {
    if (!IsElementActive()) return;
    int64_t now = WorldTimeManager::GetInstance().GetNowTimeSecond();
    mElementRuntimeDataBase->mCoolDown(static_cast<float>(coolDown));
    // Despite its name this field holds the second at which the cool-down ends: 60 seconds started
    // at 1000 store 1060. UpdateCoolDownState relies on that.
    mElementRuntimeDataBase->mCoolDownStartTime(static_cast<double>(now + coolDown));
    mElementRuntimeDataBase->mCoolDownEndClicked(false);
    CheckAddRuntimeData();
    RefreshCoolDownLook();
}

void ElementControllerBase::Update(float dt) {
    if (!mElementRuntimeDataBase || mElementRuntimeDataBase->mCoolDown() <= 0) return;
    // Counts frame time, not the world clock. With 0.01 left and a step of 0.016 the value falls
    // to -0.006, and CoolDownEnd sets it back to 0.
    mElementRuntimeDataBase->mCoolDown(mElementRuntimeDataBase->mCoolDown() - dt);
    if (mElementRuntimeDataBase->mCoolDown() <= 0) CoolDownEnd();
    CheckAddRuntimeData();
    RefreshCoolDownLook();
}

void ElementControllerBase::RefreshCoolDownLook() {
    platform::ui::Node* node = GetNode();
    const float left = mElementRuntimeDataBase ? mElementRuntimeDataBase->mCoolDown() : 0.0f;
    if (!node || left <= 0 || !IsElementActive() || !HasCoolDownLook()) {
        if (mCoolDownLook) mCoolDownLook->HideLook();
        return;
    }
    if (!mCoolDownLook) {
        // Update comes through here each frame of a cool-down, so without this mark a template
        // that failed to load would be tried again every frame.
        if (mCoolDownLookMissing) return;  // tried once and logged
        std::shared_ptr<platform::ui::Node> look = PlayViews::Instantiate(std::string(Config::DIALOG_PATH_ROOT) + "ElementCoolDown.prefab");
        mCoolDownLook = look ? look->GetBehaviour<ElementCoolDown>() : nullptr;
        mCoolDownLookMissing = !mCoolDownLook;
        if (!mCoolDownLook) return;
        // The look hangs below the element's node, which keeps it alive; mCoolDownLook is a plain
        // pointer into it.
        node->AddChild(look);
    }
    mCoolDownLook->ShowLeft(left);
}

void ElementControllerBase::UpdateCoolDownState() {
    if (!IsElementActive() || mElementRuntimeDataBase->mCoolDown() == 0) return;
    double now = static_cast<double>(WorldTimeManager::GetInstance().GetNowTimeSecond());
    // The end time minus now: with an end at 1060 and the clock at 1040, 20 seconds are left,
    // however many frames were missed. Past the end the result is negative and CoolDownEnd sets it
    // to 0.
    float left = static_cast<float>(mElementRuntimeDataBase->mCoolDownStartTime() - now);
    if (left > mElementRuntimeDataBase->mCoolDown()) {
        // The clock went back: what is left never grows, and the end moves with the clock.
        left = mElementRuntimeDataBase->mCoolDown();
        // With 60 left and an end at 1060, a clock set back to 900 would give 160. The rest stays
        // 60 and the end moves to 960.
        mElementRuntimeDataBase->mCoolDownStartTime(now + left);
    }
    mElementRuntimeDataBase->mCoolDown(left);
    if (mElementRuntimeDataBase->mCoolDown() <= 0) CoolDownEnd();
    CheckAddRuntimeData();
    RefreshCoolDownLook();
}

// Raises no event itself. Clearing the mark lets the next valid tap raise COOL_DOWN_END_CLICKED.
void ElementControllerBase::CoolDownEnd() {
    if (!IsElementActive()) return;
    mElementRuntimeDataBase->mCoolDown(0);
    mElementRuntimeDataBase->mCoolDownStartTime(0);
    mElementRuntimeDataBase->mCoolDownEndClicked(false);
    RefreshCoolDownLook();
}

void ElementControllerBase::CheckEventTrigger(EventTriggerType type) {
    if (!IsElementActive() || !mElementDataBase->eventDataList) return;
    MapDataManager& data = MapDataManager::GetInstance();
    // Conditions are tested at the moment of the trigger, in list order, and several events may
    // match. Each is handed over with the ids of its child map and element, so that it can be
    // traced to its source.
    for (const EventData& event : *mElementDataBase->eventDataList)
        if (event.eventTriggerType == type && data.IsCondtionTrue(event.execCondition))
            EventExecManager::GetInstance().AddEvent(event.id.value_or(""), event.events,
                                                     EventElementRef{mChildMapController ? mChildMapController->GetId() : std::string(), GetElementId()});
}

void ElementControllerBase::OnDead(bool isDelay) {
    if (!IsElementActive()) return;
    // Must come before the switch-off, since CheckEventTrigger ignores a disabled element. Both
    // branches below disable the record, so a second call returns at the top and the finishing
    // reward is paid once.
    CheckEventTrigger(EventTriggerType::DEAD);
    if (!isDelay) {
        SetElementActive(false);
    } else if (mElementRuntimeDataBase) {
        // A delayed switch-off waits for the view's bar animation; the recorded state is switched
        // off now, so that a save before the animation ends never stores the dead element alive.
        mElementRuntimeDataBase->mActive(false);
    }
    // Recorded, so that the death (and its one reward) outlives the map: a stall sold out from
    // the start dies as it is built.
    CheckAddRuntimeData();
    IsDead = true;
    const ElementDataBase& element = *mElementDataBase;
    if (element.finishedTapRewordId && !element.finishedTapRewordId->empty())
        SendReward(StaticDataInterface::RewardInfo().GetData(*element.finishedTapRewordId));
}

void ElementControllerBase::OnAllMonsterClear() {
    if (IsElementActive()) CheckEventTrigger(EventTriggerType::CHILD_MAP_MONSTER_CLEAR);
}

void ElementControllerBase::ResetElement() {
    // Done while the old record still exists: it brings back the children that a death or an
    // earlier switch-off had hidden.
    SetElementActive(true);
    mElementRuntimeDataBase.reset();
    // The stored record has to go before InitElement, which would otherwise find it and attach it
    // again.
    MapDataManager::GetInstance().RemoveElementRuntimeData(GetElementId());
    mIsAddRuntimeData = false;
    // A hold begun before the reset must not end as a tap on the rebuilt element.
    SchedulerManager::GetInstance().Cancel(mTapTimer);
    InitElement(mElementDataBase);
}

void ElementControllerBase::RefreshText() {
    if (mElementDataBase) platform::ui::SetLabel(mNameText, mElementDataBase->name ? GameCommonFunction::GetText(*mElementDataBase->name) : std::string());
}

void ElementControllerBase::Tell(const std::string& text) const {
    if (mMapController) mMapController->ShowTipText(this, TipType::COMMON_TIP, text, nullptr);
    else IMapDialogPresenter::Tip(text);
}

void ElementControllerBase::SendReward(const StaticData::Static_Reward_t* rewardInfo) {
    if (!rewardInfo) return;
    UserModel& user = UserModel::GetInstance();
    for (const RewardItem& item : ListRewardItems(*rewardInfo)) {
        // The item is credited before its icon is looked at, so a prop without a picture is still
        // received and loses just its animation.
        if (item.isProp) user.UpdateProp(item.propId, OperatorType::INCREASE, item.count);
        else user.UpdateProperty(item.type, OperatorType::INCREASE, item.count);
        if (item.isProp && item.iconPath.empty()) {
            platform::LogWarning("道具找不到：" + item.propId);
            continue;
        }
        if (mMapController) mMapController->PlayGetRewardAnimation(this, item.count, item.iconPath);
    }
    // One sound for the whole reward, however many items it held.
    PlaySoundFile(std::string(Config::SOUND_RES_PATH_ROOT) + "get_gold.mp3");
}

void ElementControllerBase::OnDestroy() {
    // The timer's callback is bound to this controller, so it must not outlive it.
    SchedulerManager::GetInstance().Cancel(mTapTimer);
}

void ElementControllerBase::FillAutomationState(platform::Json& state) const {
    const ElementRuntimeDataBase* record = mElementRuntimeDataBase.get();
    platform::ui::Node* node = GetNode();
    state["id"] = GetElementId();
    state["kind"] = std::string(EnumName(GetElementType()));
    if (mElementDataBase) {
        const MapRect& rect = mElementDataBase->rect;
        state["rect"] = {rect.x, rect.y, rect.width, rect.height};
        state["name"] = platform::ui::LabelText(mNameText);
    }
    // This and "shown" can differ: a MOVE element whose condition fails is dimmed, so its view
    // stays active while "shown" is false.
    state["view_active"] = node && node->ActiveSelf();
    state["shown"] = IsActive;
    state["enabled"] = IsElementActive();
    state["dead"] = IsDead;
    state["holding"] = IsHolding();
    state["taps"] = record ? record->mCurTapTimes() : 0;
    state["cool_down"] = record ? record->mCoolDown() : 0.0f;
    const bool lookShown = mCoolDownLook && mCoolDownLook->IsShown();
    state["cool_down_look"] = {{"shown", lookShown}, {"text", lookShown ? mCoolDownLook->TimeText() : std::string()}};
    state["recorded"] = mIsAddRuntimeData;
}
