#pragma once
// The dialogue panel: a speaker's name and what they say, tapped away anywhere on the screen.
// Taps right after it appeared are ignored (WIDGET_TALK_TEXT_IGNORE, or the longer
// WIDGET_TALK_TEXT_EXTRA_IGNORE for a special talk), so a tap meant for the map does not skip it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Behaviour.h"

class WidgetControllerTalkText : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void ShowTalk(const std::string& name, const std::string& content, bool isSpecialTalk, std::function<void()> callback);
    // A tap on the panel.
    void ButtonEvent();

    bool IsShown() const;
    std::string Name() const;
    std::string Content() const;

private:
    platform::ui::Node* mNameText = nullptr;
    platform::ui::Node* mContentText = nullptr;
    std::function<void()> mCallback;
    int64_t mLastTouchTime = 0;
    float mIgnoreTime = 1;
    float mExtraIgnoreTime = 1;
    bool mIsExtra = false;
};
