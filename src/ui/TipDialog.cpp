#include "ui/TipDialog.h"

#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"

platform::ui::Node* AddFloatingTip(platform::ui::Node& parent, const platform::ui::Node& tipPrefab) {
    float y = tipPrefab.localPosition.y;
    platform::ui::Node* tip = parent.AddChild(tipPrefab.Clone());
    tip->scale = {1, 1};
    tip->localPosition = {0, y};
    tip->Show();
    std::weak_ptr<platform::ui::Node> weak = tip->weak_from_this();
    auto sequence = platform::tween::MakeSequence();
    sequence->Append(platform::tween::LocalMoveY(*tip, y + 100, 0.1f));
    sequence->Append(platform::tween::LocalMoveY(*tip, y + 250, 1.0f));
    sequence->AppendCallback([weak] {
        if (auto node = weak.lock()) node->Destroy();
    });
    return tip;
}

void TipDialog::Awake() { mTipPrefab = PropertyNode("tipPrefab"); }

void TipDialog::AddTip(const std::string& content) {
    platform::ui::Node* node = GetNode();
    if (!node || !mTipPrefab) return;
    platform::ui::Node* tip = AddFloatingTip(*node, *mTipPrefab);
    if (platform::ui::Text* text = tip->FindText()) text->SetText(content);
}

void TipDialog::Hide() {
    if (platform::ui::Node* node = GetNode()) node->Hide();
}
