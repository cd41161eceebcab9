#include "play/MapController.h"

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "play/ElementControllerBase.h"

namespace {
MapController* gCurrent = nullptr;
}

MapController* MapController::Current() { return gCurrent; }

void MapController::Awake() { gCurrent = this; }
void MapController::Start() {}
void MapController::OnDestroy() {
    if (gCurrent == this) gCurrent = nullptr;
}
void MapController::MessageCallbackHandler(const std::string&, const MessagePayload&) {}

void MapController::PlayAnimation(platform::ui::Vec2 worldPosition, const std::string& animationResId, int playTimes) {
    mFeedback.PlayAnimation(worldPosition, animationResId, playTimes);
}

void MapController::PlayTouchAnimation() {
    platform::ui::UiRoot* root = platform::ui::UiRoot::Current();
    PlayAnimation(platform::ui::ScreenToWorld(root ? root->PointerPosition() : platform::ui::Vec2{}), MapFeedback::kTouchClip, 1);
}

void MapController::ClearTouchAnimation() { mFeedback.ClearTouchAnimation(); }

void MapController::PlayGetRewardAnimation(const ElementControllerBase* element, int num, const std::string& resPath) {
    platform::ui::Node* view = element ? element->GetNode() : nullptr;
    mFeedback.PlayGetRewardAnimation(view ? view->WorldPosition() : platform::ui::Vec2{}, num, resPath);
}

void MapController::QueueElementEvent(const EventData& event, ElementControllerBase& element) {
    platform::LogInfo("element " + element.GetElementId() + " raised " + event.id.value_or(""));
}
