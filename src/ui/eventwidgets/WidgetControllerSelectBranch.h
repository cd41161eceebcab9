#pragma once
// The choice panel: a title, a text and one button per option. The template fixes the number of
// option buttons; buttons beyond the options on display are hidden and take no taps.
#include <functional>
#include <string>
#include <vector>

#include "map/EventData.h"
#include "platform/ui/Behaviour.h"

class WidgetControllerSelectBranch : public platform::ui::Behaviour {
public:
    using Callback = std::function<void(const OptionItem* option)>;

    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    // Title, content and option keys are text ids.
    void ShowSelectBranch(const std::string& tittle, const std::string& content, const std::vector<OptionItem>& optionItems, Callback callback);
    // A tap on option button index; ignored unless that option is on display.
    void ButtonEvent(size_t index);

    bool IsShown() const;
    std::string Title() const;
    std::string Content() const;
    // The labels of the options on display.
    std::vector<std::string> OptionTexts() const;
    // The option buttons of the template.
    const std::vector<platform::ui::Node*>& OptionButtons() const { return mOptionButtons; }
    size_t OptionCount() const { return mOptionItems.size(); }

private:
    // The panel's background ends below the last option on display; its top stays.
    void FitBackground(size_t shown);

    platform::ui::Node* mTittle = nullptr;
    platform::ui::Node* mBackground = nullptr;
    float mBackgroundTop = 0;
    platform::ui::Node* mContent = nullptr;
    std::vector<platform::ui::Node*> mSelectTexts;
    std::vector<platform::ui::Node*> mOptionButtons;
    Callback mCallback;
    std::vector<OptionItem> mOptionItems;
};
