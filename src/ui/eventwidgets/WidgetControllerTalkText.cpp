/*
 * Shows one line of dialogue and runs a continuation when it is tapped away. ShowTalk stores the
 * continuation and the time of showing; OnButton passes the "talk" tap to ButtonEvent, which drops
 * it while the ignore time runs. An accepted tap hides the panel first and then continues.
 */
#include "ui/eventwidgets/WidgetControllerTalkText.h"

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "shell/WorldTimeManager.h"
#include "ui/eventwidgets/EventWidgetText.h"

void WidgetControllerTalkText::Awake() {
    mNameText = PropertyNode("nameText");
    mContentText = PropertyNode("contentText");
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    // Scaled by 1000 to be compared with differences of GetNowTime: 0.5 becomes 500.
    mIgnoreTime = config.GetFloat("WIDGET_TALK_TEXT_IGNORE") * 1000;
    mExtraIgnoreTime = config.GetFloat("WIDGET_TALK_TEXT_EXTRA_IGNORE") * 1000;
}

bool WidgetControllerTalkText::OnButton(const std::string& parameter) {
    if (parameter != "talk") return false;
    ButtonEvent();
    return true;
}

void WidgetControllerTalkText::ShowTalk(const std::string& name, const std::string& content, bool isSpecialTalk,
                                        std::function<void()> callback) {
    mIsExtra = isSpecialTalk;
    // Showing counts as a touch, so the ignore time starts anew with each talk, also when one
    // follows another directly.
    mLastTouchTime = WorldTimeManager::GetInstance().GetNowTime();
    if (platform::ui::Node* node = GetNode()) node->Show();
    platform::ui::SetLabel(mNameText, name);
    platform::ui::SetLabel(mContentText, content);
    mCallback = std::move(callback);
}

void WidgetControllerTalkText::ButtonEvent() {
    platform::ui::Node* node = GetNode();
    if (!node || !node->ActiveSelf()) return;
    int64_t now = WorldTimeManager::GetInstance().GetNowTime();
    // A clock set back (now before the last touch) counts as time gone by, not as a tap too early.
    int64_t elapsed = now - mLastTouchTime;
    // With a limit of 500, a tap after 499 is dropped and one after 500 is accepted.
    if (elapsed >= 0 && static_cast<float>(elapsed) < (mIsExtra ? mExtraIgnoreTime : mIgnoreTime)) return;
    mLastTouchTime = now;
    eventwidgets::PlayClick();
    node->Hide();
    // Taken before the call: the continuation may show the next talk at once.
    std::function<void()> callback = std::move(mCallback);
    // Clearing must come before the call, or it would wipe a continuation set by a nested
    // ShowTalk.
    mCallback = nullptr;
    if (callback) callback();
}

bool WidgetControllerTalkText::IsShown() const {
    platform::ui::Node* node = GetNode();
    return node && node->ActiveSelf();
}

std::string WidgetControllerTalkText::Name() const { return eventwidgets::VisibleLabelText(mNameText); }
std::string WidgetControllerTalkText::Content() const { return eventwidgets::VisibleLabelText(mContentText); }
