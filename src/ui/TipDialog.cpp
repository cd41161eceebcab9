/*
 * Puts texts on the floating-tip stack reached through the dialog manager, and passes that stack
 * its frame time.
 */
#include "ui/TipDialog.h"

#include "platform/ui/Node.h"
#include "ui/DialogManager.h"
#include "ui/FloatingTipStack.h"

void TipDialog::Awake() { mTipPrefab = PropertyNode("tipPrefab"); }

void TipDialog::Update(float dt) { DialogManager::GetInstance().FloatingTips().Update(dt); }

void TipDialog::AddTip(const std::string& content) {
    platform::ui::Node* node = GetNode();
    if (!node || !mTipPrefab) return;
    FloatingTipStack& stack = DialogManager::GetInstance().FloatingTips();
    // The prefix marks the key as a text tip's, as the stack also carries reward tips.
    const std::string key = "tip:" + content;
    if (FloatingTipStack::Tip* shown = stack.Find(key)) {
        // A repeated text refreshes its tip instead of adding a second.
        stack.Refresh(*shown);
        return;
    }
    platform::ui::Node* tip = stack.Push(*node, *mTipPrefab, key);
    if (platform::ui::Text* text = tip->FindText()) text->SetText(content);
}

void TipDialog::Hide() {
    if (platform::ui::Node* node = GetNode()) node->Hide();
}
