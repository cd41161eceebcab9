#pragma once
// The base of every dialog the dialog manager creates: a behaviour on the dialog template's root
// node, with the parameters it was opened with (set before it starts).
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Behaviour.h"

using DialogParameters = std::map<std::string, std::any>;

class BaseDialog : public platform::ui::Behaviour {
public:
    // The value under key, or nullptr when the dialog has no parameters or the key is absent.
    const std::any* GetParameter(const std::string& key) const;
    void SetParameter(std::optional<DialogParameters> parameters) { mParameters = std::move(parameters); }
    const std::optional<DialogParameters>& Parameters() const { return mParameters; }
    void SetDestroy(bool destroyed) { isDestroy = destroyed; }
    bool GetDestroy() const { return isDestroy; }

    // The dialog's reaction to its buttons (each handler plays the click sound first).
    virtual void ButtonEvent(const std::string& /*parameter*/) {}
    bool OnButton(const std::string& parameter) override {
        ButtonEvent(parameter);
        return true;
    }
    // This dialog as the dialog manager holds it.
    std::shared_ptr<BaseDialog> Self() { return std::static_pointer_cast<BaseDialog>(shared_from_this()); }

private:
    std::optional<DialogParameters> mParameters;
    bool isDestroy = false;
};
