/*
 * Builds the choice panel from nodes named in the template, fills it for each question and reports
 * the tapped option once. Awake gathers the nodes; ShowSelectBranch then copies the options,
 * labels the buttons and resizes the background. A tap comes in through OnButton, which turns the
 * parameter into an index for ButtonEvent, and that hides the panel before calling back. Buttons,
 * labels and options share one index throughout.
 */
#include "ui/eventwidgets/WidgetControllerSelectBranch.h"

#include "data/GameCommonFunction.h"
#include "platform/Log.h"
#include "shell/Utils.h"
#include "ui/eventwidgets/EventWidgetText.h"

namespace {
constexpr std::string_view kOptionPrefix = "option";
constexpr float kBackgroundMargin = 40;
}

void WidgetControllerSelectBranch::Awake() {
    mTittle = PropertyNode("title");
    mContent = PropertyNode("content");
    mBackground = PropertyNode("background");
    // The position is the node's centre and y grows upwards, so the top edge is centre plus half
    // the height: y 100 with height 300 gives 250. It is read once, before FitBackground changes
    // either value.
    if (mBackground) mBackgroundTop = mBackground->localPosition.y + mBackground->size.y / 2;
    platform::ui::Node* root = GetNode();
    std::vector<std::string> paths;
    Utils::ParseStrings(Property("options"), paths, ';');
    for (const std::string& path : paths) {
        platform::ui::Node* button = root ? root->Find(path) : nullptr;
        if (!button) {
            platform::LogWarning("选项按钮不存在：" + path);
            continue;
        }
        // Both lists grow together, even when the button has no Label child, so that
        // mSelectTexts[i] belongs to mOptionButtons[i].
        mOptionButtons.push_back(button);
        mSelectTexts.push_back(button->Find("Label"));
    }
}

bool WidgetControllerSelectBranch::OnButton(const std::string& parameter) {
    if (!parameter.starts_with(kOptionPrefix)) return false;
    // The number counts from zero: "option2" picks the third option. A negative number turns into
    // a huge size_t, which the range check in ButtonEvent refuses.
    ButtonEvent(static_cast<size_t>(Utils::IntParseByString(std::string_view(parameter).substr(kOptionPrefix.size()))));
    return true;
}

void WidgetControllerSelectBranch::ShowSelectBranch(const std::string& tittle, const std::string& content,
                                                    const std::vector<OptionItem>& optionItems, Callback callback) {
    if (platform::ui::Node* node = GetNode()) node->Show();
    platform::ui::SetLabel(mTittle, GameCommonFunction::GetText(tittle));
    platform::ui::SetLabel(mContent, GameCommonFunction::GetText(content));
    mCallback = std::move(callback);
    if (optionItems.size() > mOptionButtons.size())
        platform::LogWarning("选项数量 " + std::to_string(optionItems.size()) + " 超过按钮数量 " + std::to_string(mOptionButtons.size()) +
                             "，只显示前面的选项");
    size_t shown = std::min(optionItems.size(), mOptionButtons.size());
    // Only options that have a button are kept, so an index below mOptionItems.size() is valid for
    // the button and label lists too.
    mOptionItems.assign(optionItems.begin(), optionItems.begin() + static_cast<std::ptrdiff_t>(shown));
    // Every button is set on every show, so none left over from an earlier choice stays visible.
    for (size_t i = 0; i < mOptionButtons.size(); ++i) {
        mOptionButtons[i]->SetActive(i < shown);
        if (i < shown) platform::ui::SetLabel(mSelectTexts[i], GameCommonFunction::GetText(MapText(mOptionItems[i].optionKey)));
    }
    FitBackground(shown);
}

void WidgetControllerSelectBranch::FitBackground(size_t shown) {
    platform::ui::Node* last = shown > 0 ? mOptionButtons[shown - 1] : mContent;
    if (!mBackground || !last) return;
    // With the top at 250 and a last button at y -100 of height 60, the bottom is -100 - 30 - 40 =
    // -170. The background becomes 420 high, centred at 40.
    float bottom = last->localPosition.y - last->size.y / 2 - kBackgroundMargin;
    mBackground->size.y = mBackgroundTop - bottom;
    mBackground->localPosition.y = (mBackgroundTop + bottom) / 2;
}

void WidgetControllerSelectBranch::ButtonEvent(size_t index) {
    if (!IsShown() || index >= mOptionItems.size() || !mCallback) return;
    eventwidgets::PlayClick();
    GetNode()->Hide();
    for (platform::ui::Node* button : mOptionButtons) button->Hide();
    // The chosen option and the callback are taken first: the callback may open the next choice,
    // which replaces both.
    OptionItem chosen = mOptionItems[index];
    // A moved-from std::function has no specified content, so it is cleared explicitly; the check
    // above then refuses further taps until the next show.
    Callback callback = std::move(mCallback);
    mCallback = nullptr;
    // The option points at a local copy and is valid only during the call.
    callback(&chosen);
}

bool WidgetControllerSelectBranch::IsShown() const {
    platform::ui::Node* node = GetNode();
    return node && node->ActiveSelf();
}

std::string WidgetControllerSelectBranch::Title() const { return eventwidgets::VisibleLabelText(mTittle); }
std::string WidgetControllerSelectBranch::Content() const { return eventwidgets::VisibleLabelText(mContent); }

std::vector<std::string> WidgetControllerSelectBranch::OptionTexts() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < mOptionItems.size(); ++i) texts.push_back(eventwidgets::VisibleLabelText(mSelectTexts[i]));
    return texts;
}
