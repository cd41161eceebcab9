#pragma once
// The confirmation pop-up: one message, "ok" and (when the caller gave a cancel action) "cancel".
// A new pop-up overwrites the one on display; there is no queue.
#include <functional>
#include <string>

#include "platform/ui/Behaviour.h"

class PopDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override {
        ButtonEvent(parameter);
        return true;
    }

    void AddPopDialog(const std::string& content, std::function<void()> cbOK, std::function<void()> cbCancel);
    void ButtonEvent(const std::string& name);

    platform::ui::Node* CancelButton() const { return cancelBtn; }
    platform::ui::Node* Content() const { return content; }

private:
    platform::ui::Node* cancelBtn = nullptr;
    platform::ui::Node* okBtn = nullptr;
    float okX = 0;  // the confirmation's place beside "cancel"
    platform::ui::Node* content = nullptr;
    std::function<void()> cbOK;
    std::function<void()> cbCancel;
};
