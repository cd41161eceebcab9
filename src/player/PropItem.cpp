/*
 * Shows one prop with its count and keeps its selection frame in step with the other slots through
 * a broadcast message. InitPropItem stores the id and callback and subscribes the slot; a tap
 * broadcasts the id, and MessageCallbackHandler compares it with the slot's own. Awake must have
 * found the widgets before InitPropItem can fill them.
 */
#include "player/PropItem.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"

namespace {
// Accepts null, so a template that lacks a widget still works.
void SetShown(platform::ui::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

void PropItem::Awake() {
    mPropImage = PropertyNode("mPropImage");
    mCountText = PropertyNode("mCountText");
    mSelectImage = PropertyNode("mSelectImage");
    SetShown(mSelectImage, false);
}

// Takes the slot off the message bus, which would otherwise go on addressing a destroyed object.
void PropItem::OnDestroy() { MessageManager::GetInstance().RemoveListenerAll(this); }

bool PropItem::OnButton(const std::string&) {
    ButtonEvent();
    return true;
}

void PropItem::InitPropItem(const std::string& propId, int count, PropCallback callback) {
    MessageManager& bus = MessageManager::GetInstance();
    bus.RemoveListener(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, this);  // a slot set up again listens once
    bus.AddListener(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, this);
    mOperatorType = OperatorType::PROP;
    mPropId = propId;
    mPropCallback = std::move(callback);
    platform::ui::Node* countHolder = mCountText ? mCountText->Parent() : nullptr;
    const auto* prop = StaticDataInterface::PropInfo().GetData(propId);
    // The id and callback are already stored at this point; just the picture and the count are
    // hidden.
    if (!prop) {
        SetShown(mPropImage, false);
        SetShown(countHolder, false);
        return;
    }
    if (mPropImage && mPropImage->GetImage())
        mPropImage->GetImage()->SetSpritePath(GameCommonFunction::GetImagePathByProp(*prop));
    platform::ui::SetLabel(mCountText, std::to_string(count));
    SetShown(mPropImage, true);
    SetShown(countHolder, true);
}

// The empty id and callback make later taps do nothing beyond the click sound. The slot stays
// subscribed, so the next selection of a prop takes its frame away.
void PropItem::ClearPropItem() {
    SetShown(mPropImage, false);
    SetShown(mCountText ? mCountText->Parent() : nullptr, false);
    mPropCallback = nullptr;
    mPropId.clear();
}

void PropItem::SetSelect(const std::string& selectID) {
    MessageManager::GetInstance().EmitMessage(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, selectID);
}

void PropItem::MessageCallbackHandler(const std::string& route, const MessagePayload& msg) {
    if (route != Constant::MSG_SELECT_PROP_ITEM_NOTIFY) return;
    const auto* selected = std::get_if<std::string>(&msg);
    // A payload that is not a string also removes the frame.
    SetShown(mSelectImage, selected && *selected == mPropId);
}

void PropItem::ButtonEvent() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (mOperatorType != OperatorType::PROP || mPropId.empty() || !mPropCallback) return;
    // The callback may set this slot up anew, so it runs on a copy.
    PropCallback callback = mPropCallback;
    // The id is copied too, because setting the slot up anew replaces mPropId while the callback
    // still uses its argument.
    std::string propId = mPropId;
    SetSelect(propId);
    callback(propId);
}

bool PropItem::IsSelected() const { return mSelectImage && mSelectImage->ActiveSelf(); }
