#pragma once
// The prop-offering panel: the offered props, most held first, each in a slot with its icon,
// name and count; the player taps one they hold to offer it. The leave button shows when the
// content offers a way out (an option with an empty key), and also when the player holds none of
// the offered props, since the panel could not be left otherwise; the leave option has no slot.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "map/EventData.h"
#include "platform/ui/Behaviour.h"

class WidgetControllerCommitPropBranch : public platform::ui::Behaviour {
public:
    using Callback = std::function<void(const OptionItem* option)>;

    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void ShowWidget(const std::vector<OptionItem>& optionList, Callback callback);
    // A slot was tapped: offers its prop when the player holds some.
    void SelectPropCallback(const std::string& propId);
    // The leave button; only while it is shown.
    void Close();

    bool IsShown() const;
    bool IsCloseShown() const;
    // The prop ids of the filled slots, in slot order.
    const std::vector<std::string>& SlotProps() const { return mSlotProps; }
    const std::vector<platform::ui::Node*>& Slots() const { return mPropItemCtrls; }
    platform::ui::Node* CloseButton() const { return mButtonClose; }

private:
    void InitPropItem(size_t slot, const std::string& propId, int count);
    void ClearPropItem(size_t slot);
    void SetSelect(size_t slot);
    void Answer(const OptionItem* option);
    // The filled slots of each row stand in the row's middle; the leave button goes under the
    // last filled slot and the background ends below it; the background's top stays.
    void FitLayout(size_t filled);

    std::vector<platform::ui::Node*> mPropItemCtrls;
    std::vector<float> mSlotX;  // the slots' places in a full row
    std::vector<std::string> mSlotProps;
    std::map<std::string, OptionItem> mOptions;
    Callback mCallback;
    platform::ui::Node* mButtonClose = nullptr;
    platform::ui::Node* mBackground = nullptr;
    float mBackgroundTop = 0;
};
