#include "ui/PopDialog.h"

#include "platform/ui/Node.h"
#include "services/AudioManager.h"

void PopDialog::Awake() {
    cancelBtn = PropertyNode("cancelBtn");
    okBtn = PropertyNode("okBtn");
    content = PropertyNode("content");
    if (okBtn) okX = okBtn->localPosition.x;
}

void PopDialog::AddPopDialog(const std::string& text, std::function<void()> ok, std::function<void()> cancel) {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    node->Show();
    platform::ui::SetLabel(content, text);
    bool hasCancel = static_cast<bool>(cancel);
    if (!ok && cancel) {
        // A single action is the confirmation, whichever slot the caller put it in.
        cbOK = std::move(cancel);
        cbCancel = nullptr;
    } else {
        cbOK = std::move(ok);
        cbCancel = std::move(cancel);
    }
    if (cancelBtn) cancelBtn->SetActive(hasCancel);
    // Alone, the confirmation stands in the middle rather than beside an empty place.
    if (okBtn) okBtn->localPosition.x = cancelBtn && cancelBtn->ActiveSelf() ? okX : 0;
}

void PopDialog::ButtonEvent(const std::string& name) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    platform::ui::Node* node = GetNode();
    if (name == "ok" || name == "cancel") {
        // The callback may open the next pop-up at once, so it is taken before hiding.
        std::function<void()> callback = name == "ok" ? std::move(cbOK) : std::move(cbCancel);
        cbOK = nullptr;
        cbCancel = nullptr;
        if (node) node->Hide();
        if (callback) callback();
    }
}
