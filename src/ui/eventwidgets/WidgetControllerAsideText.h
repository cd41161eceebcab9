#pragma once
// The narration panel: a text over a darkened screen, revealed character by character over
// ⌊length ÷ 20⌋ seconds. The first tap during the reveal shows it all; the next one closes it.
#include <functional>
#include <string>

#include "platform/tween/Tween.h"
#include "platform/ui/Behaviour.h"

class WidgetControllerAsideText : public platform::ui::Behaviour {
public:
    // U+00A0, put in place of every space of a text that lines up words with double spaces, so
    // that the line breaking keeps them.
    static constexpr const char* no_breaking_space = "\u00A0";

    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void ShowText(const std::string& content, std::function<void()> callback);
    void ButtonEvent();

    bool IsShown() const;
    bool IsFullyShown() const;
    // The whole text and the part shown so far.
    const std::string& FullText() const { return mContent; }
    std::string ShownText() const;
    // The reveal's length for a text, in seconds.
    static int RevealSeconds(const std::string& text);

private:
    platform::ui::Node* mContentText = nullptr;
    std::function<void()> mCallback;
    std::string mContent;
    platform::tween::TweenPtr mReveal;
};
