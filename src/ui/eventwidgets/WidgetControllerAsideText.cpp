#include "ui/eventwidgets/WidgetControllerAsideText.h"

#include "ui/eventwidgets/EventWidgetText.h"

namespace {

// Length in UTF-16 units: one per code point, two for those beyond the basic plane.
int Utf16Length(const std::string& text) {
    int units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

void ReplaceSpaces(std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c == ' ')
            out += WidgetControllerAsideText::no_breaking_space;
        else
            out += c;
    }
    text = std::move(out);
}

}  // namespace

void WidgetControllerAsideText::Awake() { mContentText = PropertyNode("contentText"); }

bool WidgetControllerAsideText::OnButton(const std::string& parameter) {
    if (parameter != "aside") return false;
    ButtonEvent();
    return true;
}

int WidgetControllerAsideText::RevealSeconds(const std::string& text) { return Utf16Length(text) / 20; }

void WidgetControllerAsideText::ShowText(const std::string& content, std::function<void()> callback) {
    if (platform::ui::Node* node = GetNode()) node->Show();
    // The event handler has looked the text up already; a second lookup of a translation finds no
    // row, and the narration would be empty in every language but Chinese.
    std::string text = content;
    if (text.find("  ") != std::string::npos) ReplaceSpaces(text);
    mContent = text;
    mCallback = std::move(callback);
    if (mReveal) mReveal->Kill();
    mReveal = nullptr;
    if (!mContentText || !mContentText->GetText()) return;
    platform::ui::Text& label = *mContentText->GetText();
    label.SetText(text);
    int seconds = RevealSeconds(text);
    if (seconds == 0) {
        label.maxVisibleUnits = -1;
        return;
    }
    label.maxVisibleUnits = 0;
    mReveal = platform::tween::TextReveal(*mContentText, static_cast<float>(seconds));
    mReveal->SetEase(platform::tween::Ease::Linear);
}

void WidgetControllerAsideText::ButtonEvent() {
    platform::ui::Node* node = GetNode();
    if (!node || !node->ActiveSelf()) return;
    eventwidgets::PlayClick();
    if (!IsFullyShown()) {
        // The first tap completes the reveal; the event still waits.
        if (mReveal) mReveal->Kill();
        mReveal = nullptr;
        if (mContentText && mContentText->GetText()) mContentText->GetText()->maxVisibleUnits = -1;
        return;
    }
    node->Hide();
    platform::ui::SetLabel(mContentText, "");
    std::function<void()> callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback) callback();
}

bool WidgetControllerAsideText::IsShown() const {
    platform::ui::Node* node = GetNode();
    return node && node->ActiveSelf();
}

bool WidgetControllerAsideText::IsFullyShown() const {
    return !mContentText || !mContentText->GetText() || mContentText->GetText()->IsFullyVisible();
}

std::string WidgetControllerAsideText::ShownText() const { return eventwidgets::VisibleLabelText(mContentText); }
