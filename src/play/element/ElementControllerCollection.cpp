/*
 * Runs a spot that is used up by paid taps and shows what remains as a bar. OnTap takes the
 * payment, OnVaildTap lets the base handle the tap and then shortens the main bar, and a repeating
 * tick shrinks a trailing bar towards it. The tap count lives in the runtime record, so
 * InitElement rebuilds the bars from it. A spot with several taps is switched off only when the
 * trailing bar catches up; InitElement handles one that was already used up.
 */
#include "play/element/ElementControllerCollection.h"

#include <algorithm>

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "play/MapController.h"
#include "play/element/ElementView.h"
#include "player/UserModel.h"
#include "shell/SchedulerManager.h"

namespace {
constexpr float kBarTickInterval = 0.02f;
}

void ElementControllerCollection::Awake() {
    ElementControllerBase::Awake();
    mRectMask = PropertyNode("mRectMask");
    mEffectImage = PropertyNode("mEffectImage");
}

void ElementControllerCollection::InitElement(std::shared_ptr<const ElementDataBase> data) {
    // InitElement can run again on the same spot, so the earlier tick is cancelled before a new
    // one is made.
    RemoveSchedule();
    mEelementData = std::dynamic_pointer_cast<const ElementDataCollection>(data);
    // Data of another type is replaced by a default record, so later code can use the pointer
    // without a null check.
    if (!mEelementData) mEelementData = std::make_shared<ElementDataCollection>();
    mCost = CollectionCost(*mEelementData);
    mTapTimes = CollectionCost::TapTimes(*mEelementData);

    ElementControllerBase::InitElement(std::move(data));

    if (platform::ui::Node* view = GetNode()) {
        platform::ui::Node* back = view->FindChild("WorkBack");
        ElementView::LayoutName(view, mNameText, GetElementData().isTextCenter, back ? back->size.y + 3 : 0);
        for (platform::ui::Node* bar : {mRectMask, mEffectImage, back}) ElementView::PinTop(bar, view->size, 3);
        ElementView::SetBarShare(back, view->size.x, 1);
    }
    // Sizes the main bar from the saved tap count first; the trailing bar then copies it, so both
    // start level and nothing animates until a tap.
    UpdatePrecent();
    if (mEffectImage && mRectMask) {
        mEffectImage->size = mRectMask->size;
        mEffectImage->localPosition = mRectMask->localPosition;
    }
    // A spot used up just before the game was saved, while its bar still ran: switch it off now
    // rather than leave it touchable, dying (and rewarding) a second time.
    if (IsElementActive() && GetRuntimeData()->mCurTapTimes() >= mTapTimes) SetElementActive(false);
    if (!IsElementActive()) return;  // used up: nothing to animate until it is reset
    mScheduleTimer = SchedulerManager::GetInstance().Scheduler(Callback::Bind<&ElementControllerCollection::OnBarTick>(this),
                                                               kBarTickInterval, -1);
}

void ElementControllerCollection::UpdatePrecent() {
    platform::ui::Node* view = GetNode();
    if (!view || !mRectMask) return;
    int32_t left = mTapTimes - (GetRuntimeData() ? GetRuntimeData()->mCurTapTimes() : 0);
    // What remains as a share of the full width: one tap of four leaves 3 / 4 = 0.75.
    ElementView::SetBarShare(mRectMask, view->size.x, static_cast<float>(left) / static_cast<float>(mTapTimes));
    // A tenth of the current gap per tick. On a view 200 wide, one tap of four opens a gap of 50,
    // so the bar moves 5 per tick and catches up in ten ticks, about 0.2 s. A tap in between sets
    // a new speed from the gap left then.
    if (mEffectImage) mSpeed = (mEffectImage->size.x - mRectMask->size.x) / 10.0f;
}

bool ElementControllerCollection::OnTap() {
    // Paying comes after these checks, so a dead spot or a tap the base rejects costs nothing.
    if (IsDead || !ElementControllerBase::OnTap()) return false;
    GatherRefusal refusal = mCost.Pay(UserModel::GetInstance());
    if (refusal != GatherRefusal::NONE) {
        Tell(CollectionCost::RefusalTip(refusal));
        return false;
    }
    const std::string& animation = mEelementData->animationResId.value_or("");
    // The animation plays only when its id has a file name in the image table; without one the tap
    // still succeeds.
    if (!animation.empty() && !StaticDataInterface::ImageResInfo().GetFileName(animation).empty())
        if (MapController* map = GetBigMapCtrl(); map && GetNode()) map->PlayAnimation(GetNode()->WorldPosition(), animation, 1);
    return true;
}

void ElementControllerCollection::OnVaildTap() {
    if (IsDead || !IsElementActive()) return;
    ElementControllerBase::OnVaildTap();
    UpdatePrecent();
    // The argument is false for a one-tap spot, whose bar tick returns at once and so never
    // switches it off.
    if (GetRuntimeData()->mCurTapTimes() >= mTapTimes) OnDead(mTapTimes != 1);
}

void ElementControllerCollection::OnBarTick() {
    if (mTapTimes == 1 || !mEffectImage || !mRectMask || !GetNode()) return;
    // Level bars end the tick here, before the switch-off below. That is why InitElement, which
    // starts with level bars, has to switch off a used-up spot itself.
    if (mEffectImage->size.x <= mRectMask->size.x) return;
    // Clamped to the main bar, so the last step lands on it exactly instead of passing it.
    float width = std::max(mEffectImage->size.x - mSpeed, mRectMask->size.x);
    ElementView::SetBarShare(mEffectImage, GetNode()->size.x, width / GetNode()->size.x);
    // Catching up is not enough: after a tap that leaves some taps over, the spot stays active and
    // the timer keeps running for the next one.
    if (mEffectImage->size.x <= mRectMask->size.x && GetRuntimeData()->mCurTapTimes() >= mTapTimes) {
        SetElementActive(false);
        RemoveSchedule();
    }
}

void ElementControllerCollection::RemoveSchedule() {
    SchedulerManager::GetInstance().Cancel(mScheduleTimer);
}

void ElementControllerCollection::OnDestroy() {
    ElementControllerBase::OnDestroy();
    // The tick is bound to this object, so it must not outlive it.
    RemoveSchedule();
}

void ElementControllerCollection::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["tap_times"] = mTapTimes;
    state["workmen_per_touch"] = mCost.Workmen();
    state["prop_per_touch"] = mCost.PropCount() > 0 ? platform::Json{{mCost.PropId(), mCost.PropCount()}} : platform::Json::object();
    if (GetNode() && mRectMask) state["bar_share"] = mRectMask->size.x / GetNode()->size.x;
}
