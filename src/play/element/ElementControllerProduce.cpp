/*
 * Shows the production cycle of an element and turns the tap on finished goods into collecting
 * them. The state is not stored here: State derives it from the runtime data each time.
 * SetCoolDown, CoolDownEnd and OnCoolDownEndTap therefore let the base class act first and then
 * call UpdateState, which redraws the pictures and starts or stops the one-second text timer.
 * InitElement has to run before them, since UpdateState reads the record it stores.
 */
#include "play/element/ElementControllerProduce.h"

#include "data/GameCommonFunction.h"
#include "platform/ui/Node.h"
#include "play/PlayViews.h"
#include "play/element/ElementView.h"
#include "shell/SchedulerManager.h"

namespace {

// An empty file name leaves the picture already there, so a look without a background of its own
// keeps the previous one.
void ShowFile(platform::ui::Node* node, const std::string& fileName) {
    if (!node || fileName.empty()) return;
    PlayViews::SetSprite(node->AddImage(), GameCommonFunction::GetImagePathByFile(fileName));
}

}  // namespace

void ElementControllerProduce::Awake() {
    ElementControllerBase::Awake();
    mCoolDownTime = PropertyNode("mCoolDownTime");
}

void ElementControllerProduce::InitElement(std::shared_ptr<const ElementDataBase> data) {
    mEelementData = std::dynamic_pointer_cast<const ElementDataProduce>(data);
    if (!mEelementData) mEelementData = std::make_shared<ElementDataProduce>();
    ElementControllerBase::InitElement(std::move(data));
    if (platform::ui::Node* view = GetNode()) {
        ElementView::PinTop(mCoolDownTime, view->size, 2);
        // The time label's height plus its inset of 2 is passed as used room, so the icon is
        // centred between the label and the name plate.
        ElementView::LayoutName(view, mNameText, GetElementData().isTextCenter, mCoolDownTime ? mCoolDownTime->size.y + 2 : 0);
    }
    UpdateState();
}

ProduceState ElementControllerProduce::State() const {
    return GetRuntimeData() ? ProduceLook::StateOf(*GetRuntimeData()) : ProduceState::IDLE;
}

void ElementControllerProduce::UpdateState() {
    ProduceState state = State();
    ProduceLook look = ProduceLook::For(state, *mEelementData);
    ShowFile(mBgImage, look.bg);
    if (mIconImage) {
        ShowFile(mIconImage, look.icon);
        // Only the switched-off rule hides the children of a finished element; a producer is
        // never finished, so the icon follows its look.
        mIconImage->SetActive(!look.icon.empty() && IsElementActive());
    }
    // Written at once, because the timer would bring the first text only after its interval.
    UpdateCoolDownText();
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    if (look.producing) {
        // UpdateState can run repeatedly during one production. Without this test each run would
        // start another timer and overwrite the handle of the last, which could then no longer be
        // cancelled.
        if (!mUpdateCoolDownTimeTimer)
            mUpdateCoolDownTimeTimer =
                scheduler.Scheduler(Callback::Bind<&ElementControllerProduce::UpdateCoolDownText>(this), 1.0f, -1);
    } else {
        RemoveTextTimer();
    }
}

void ElementControllerProduce::UpdateCoolDownText() {
    if (!mCoolDownTime || !mCoolDownTime->GetText() || !GetRuntimeData()) return;
    std::string text = ProduceLook::Text(State(), GetRuntimeData()->mCoolDown());
    // The label sits on a plate of its own, which an idle producer does not show.
    mCoolDownTime->SetActive(!text.empty());
    mCoolDownTime->GetText()->SetText(std::move(text));
}

void ElementControllerProduce::SetCoolDown(int64_t coolDown) {
    ElementControllerBase::SetCoolDown(coolDown);
    UpdateState();
}

void ElementControllerProduce::CoolDownEnd() {
    ElementControllerBase::CoolDownEnd();
    UpdateState();
}

// Returns true only for a tap that may go on as a valid one. While mCoolDownEndClicked is false,
// the tap is spent on collecting and the caller gets false.
bool ElementControllerProduce::OnTap() {
    if (!ElementControllerBase::OnTap()) return false;
    if (GetRuntimeData()->mCoolDownEndClicked()) return true;
    OnCoolDownEndTap();  // collecting the goods is not a valid tap
    return false;
}

void ElementControllerProduce::OnCoolDownEndTap() {
    ElementControllerBase::OnCoolDownEndTap();
    UpdateState();
}

void ElementControllerProduce::RemoveTextTimer() {
    SchedulerManager::GetInstance().Cancel(mUpdateCoolDownTimeTimer);
}

// The text timer is bound to this object and must not outlive it.
void ElementControllerProduce::OnDestroy() {
    ElementControllerBase::OnDestroy();
    RemoveTextTimer();
}

void ElementControllerProduce::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["production"] = ProduceLook::StateName(State());
    state["time_text"] = platform::ui::LabelText(mCoolDownTime);
}
