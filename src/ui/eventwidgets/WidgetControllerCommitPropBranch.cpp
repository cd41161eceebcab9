/*
 * Lets the player offer one of several props, or leave, and hands the chosen option to the waiting
 * callback. Awake collects the slots and the template's measures; ShowWidget sorts the options
 * into the slots, and FitLayout then centres the rows and sizes the background. Taps arrive in
 * OnButton and end in Answer, which hides the panel and calls the callback at most once per
 * showing. The slots, their template x and their prop ids are parallel vectors under one index and
 * must stay the same length.
 */
#include "ui/eventwidgets/WidgetControllerCommitPropBranch.h"

#include <algorithm>

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "player/UserModel.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "shell/Utils.h"
#include "ui/EngineHelper.h"
#include "ui/eventwidgets/EventWidgetText.h"

namespace {

constexpr std::string_view kSlotPrefix = "prop";
constexpr float kMargin = 40;

// The empty id counts as zero, so a tap on an empty slot is never taken as an offer.
int HeldCount(const std::string& propId) {
    return propId.empty() ? 0 : UserModel::GetInstance().GetPorpCount(propId);
}

void SetShown(platform::ui::Node* slot, const char* child, bool shown) {
    if (platform::ui::Node* node = slot->Find(child)) node->SetActive(shown);
}

}  // namespace

void WidgetControllerCommitPropBranch::Awake() {
    mButtonClose = PropertyNode("closeBtn");
    mBackground = PropertyNode("background");
    // The upper edge, which FitLayout keeps fixed while the lower one moves: centre 50 and height
    // 300 give 200.
    if (mBackground) mBackgroundTop = mBackground->localPosition.y + mBackground->size.y / 2;
    platform::ui::Node* root = GetNode();
    std::vector<std::string> paths;
    Utils::ParseStrings(Property("slots"), paths, ';');
    for (const std::string& path : paths) {
        // A path that is not found takes no index, so the slots after it move up by one.
        if (platform::ui::Node* slot = root ? root->Find(path) : nullptr) {
            mPropItemCtrls.push_back(slot);
            // FitLayout moves the slots, so the template's x is kept to start from at each
            // showing.
            mSlotX.push_back(slot->localPosition.x);
        } else
            platform::LogWarning("道具格不存在：" + path);
    }
    mSlotProps.assign(mPropItemCtrls.size(), std::string());
}

bool WidgetControllerCommitPropBranch::OnButton(const std::string& parameter) {
    if (parameter == "close") {
        Close();
        return true;
    }
    if (!parameter.starts_with(kSlotPrefix)) return false;
    // "prop2" means index 2, counted from zero. A negative number turns into a huge size_t and
    // fails the bounds check below.
    auto slot = static_cast<size_t>(Utils::IntParseByString(std::string_view(parameter).substr(kSlotPrefix.size())));
    if (slot < mSlotProps.size() && IsShown()) {
        SetSelect(slot);
        SelectPropCallback(mSlotProps[slot]);
    }
    return true;
}

void WidgetControllerCommitPropBranch::ShowWidget(const std::vector<OptionItem>& optionList, Callback callback) {
    if (platform::ui::Node* node = GetNode()) node->Show();
    // The leave option (the empty key) is the leave button's; the others take a slot each.
    mCallback = std::move(callback);
    mOptions.clear();
    std::vector<OptionItem> options;
    bool hasLeave = false;
    for (const OptionItem& option : optionList) {
        const std::string& key = MapText(option.optionKey);
        // If a key comes twice, both options take a slot but the later one is the answer for
        // either.
        mOptions[key] = option;
        if (key.empty())
            hasLeave = true;
        else
            options.push_back(option);
    }
    // The props held most come first, and the stable sort keeps ties in the event's order: counts
    // 0, 3, 3 put the second and third options before the first.
    std::stable_sort(options.begin(), options.end(), [](const OptionItem& a, const OptionItem& b) {
        return HeldCount(MapText(a.optionKey)) > HeldCount(MapText(b.optionKey));
    });
    bool holdsAny = false;
    for (size_t i = 0; i < mPropItemCtrls.size(); ++i) {
        if (i >= options.size()) {
            ClearPropItem(i);
            continue;
        }
        const std::string& key = MapText(options[i].optionKey);
        int count = HeldCount(key);
        InitPropItem(i, key, count);
        holdsAny = holdsAny || count > 0;
    }
    if (options.size() > mPropItemCtrls.size())
        platform::LogWarning("提交道具的选项数量 " + std::to_string(options.size()) + " 超过道具格数量 " + std::to_string(mPropItemCtrls.size()));
    // The button also appears when none of the offered props is held, as the panel could not be
    // closed otherwise. Close then finds no option under the empty key and answers with nullptr.
    if (mButtonClose) mButtonClose->SetActive(hasLeave || !holdsAny);
    // Must follow the button's SetActive, because the layout leaves room for the button only while
    // it is active.
    FitLayout(std::min(options.size(), mPropItemCtrls.size()));
}

void WidgetControllerCommitPropBranch::FitLayout(size_t filled) {
    // Slots fill row by row; a row is a run of slots on one height.
    for (size_t first = 0; first < filled;) {
        size_t end = first + 1;
        while (end < mPropItemCtrls.size() && mPropItemCtrls[end]->localPosition.y == mPropItemCtrls[first]->localPosition.y) ++end;
        // Centres a partly filled row by skipping half of its empty places. In a row at −150, −50,
        // 50, 150 with one slot filled, three are empty: left is 1, the shift is 50, and the slot
        // lands at −50 + 50 = 0.
        const size_t shown = std::min(end, filled) - first, left = (end - first - shown) / 2;
        // An odd number of empty places needs half a step more. Such a row has at least two slots,
        // so first + 1 is a valid index.
        const float shift = (end - first - shown) % 2 ? (mSlotX[first + 1] - mSlotX[first]) / 2 : 0;
        for (size_t i = 0; i < shown; ++i) mPropItemCtrls[first + i]->localPosition.x = mSlotX[first + left + i] + shift;
        first = end;
    }
    // With no slot filled, the background and the button keep the places they had.
    if (!mBackground || filled == 0) return;
    // The lowest filled slot ends the slots (slots fill row by row).
    float bottom = mPropItemCtrls[0]->localPosition.y;
    for (size_t i = 0; i < filled; ++i)
        bottom = std::min(bottom, mPropItemCtrls[i]->localPosition.y - mPropItemCtrls[i]->size.y / 2);
    // With the slots ending at −100 and a button 60 high, the button's centre is at −170 and its
    // lower edge at −200. The margin takes the bottom to −240; with the top at 200 the background
    // becomes 440 high, centred on −20.
    if (mButtonClose && mButtonClose->ActiveSelf()) {
        mButtonClose->localPosition.y = bottom - kMargin - mButtonClose->size.y / 2;
        bottom = mButtonClose->localPosition.y - mButtonClose->size.y / 2;
    }
    bottom -= kMargin;
    mBackground->size.y = mBackgroundTop - bottom;
    mBackground->localPosition.y = (mBackgroundTop + bottom) / 2;
}

void WidgetControllerCommitPropBranch::InitPropItem(size_t slot, const std::string& propId, int count) {
    platform::ui::Node* node = mPropItemCtrls[slot];
    node->Show();
    SetShown(node, "Select", false);
    // ShowWidget has already counted the prop, but the slot's id is settled here, and taps go by
    // that id.
    const StaticData::Static_Prop_t* prop = propId.empty() ? nullptr : StaticDataInterface::PropInfo().GetData(propId);
    // A key the prop table does not know shows an empty slot.
    mSlotProps[slot] = prop ? propId : std::string();
    SetShown(node, "Icon", prop != nullptr);
    SetShown(node, "Count", prop != nullptr);
    SetShown(node, "Name", prop != nullptr);
    if (!prop) return;
    if (platform::ui::Node* icon = node->Find("Icon"))
        EngineHelper::UpdateSprite(GameCommonFunction::GetImagePathByProp(*prop), icon->AddImage());
    platform::ui::SetLabel(node->Find("Count"), "×" + std::to_string(count));
    platform::ui::SetLabel(node->Find("Name"), GameCommonFunction::GetText(prop->name));
}

void WidgetControllerCommitPropBranch::ClearPropItem(size_t slot) {
    mSlotProps[slot].clear();
    mPropItemCtrls[slot]->Hide();
}

void WidgetControllerCommitPropBranch::SetSelect(size_t slot) {
    for (size_t i = 0; i < mPropItemCtrls.size(); ++i) SetShown(mPropItemCtrls[i], "Select", i == slot);
}

void WidgetControllerCommitPropBranch::SelectPropCallback(const std::string& propId) {
    eventwidgets::PlayClick();
    // A prop the player does not hold gives the click and the selection mark, but the panel stays
    // open and the event keeps waiting.
    if (HeldCount(propId) <= 0) return;
    auto it = mOptions.find(propId);
    Answer(it == mOptions.end() ? nullptr : &it->second);
}

void WidgetControllerCommitPropBranch::Close() {
    if (!IsCloseShown()) return;
    eventwidgets::PlayClick();
    // The empty key is the leave option's, as stored by ShowWidget.
    auto it = mOptions.find("");
    Answer(it == mOptions.end() ? nullptr : &it->second);
}

void WidgetControllerCommitPropBranch::Answer(const OptionItem* option) {
    // Once an answer has been given the callback is empty, so a further tap does nothing until the
    // panel is shown again.
    if (!mCallback) return;
    if (platform::ui::Node* node = GetNode()) node->Hide();
    // Copied before the call: the callback may show the panel again, which replaces the options.
    std::optional<OptionItem> chosen;
    if (option) chosen = *option;
    // Moved out and cleared before the call, with the panel already hidden: if the callback shows
    // the panel again, its new callback and visibility must not be overwritten afterwards.
    Callback callback = std::move(mCallback);
    mCallback = nullptr;
    callback(chosen ? &*chosen : nullptr);
}

bool WidgetControllerCommitPropBranch::IsShown() const {
    platform::ui::Node* node = GetNode();
    return node && node->ActiveSelf();
}

// The button can stay active inside a hidden panel, so both are checked.
bool WidgetControllerCommitPropBranch::IsCloseShown() const { return IsShown() && mButtonClose && mButtonClose->ActiveSelf(); }
