#include "ui/TipDialog.h"

#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"

void FloatTipUp(platform::ui::Node& tip, float y) {
    std::weak_ptr<platform::ui::Node> weak = tip.weak_from_this();
    auto sequence = platform::tween::MakeSequence();
    sequence->Append(platform::tween::LocalMoveY(tip, y + 100, 0.1f));
    sequence->Append(platform::tween::LocalMoveY(tip, y + 250, 1.0f));
    sequence->AppendCallback([weak] {
        if (auto node = weak.lock()) node->Destroy();
    });
}

void TipDialog::Awake() { mTipPrefab = PropertyNode("tipPrefab"); }

void TipDialog::AddTip(const std::string& content) {
    platform::ui::Node* node = GetNode();
    if (!node || !mTipPrefab) return;
    float y = mTipPrefab->localPosition.y;
    platform::ui::Node* tip = node->AddChild(mTipPrefab->Clone());
    tip->scale = {1, 1};
    tip->localPosition = {0, y};
    if (platform::ui::Text* text = tip->FindText()) text->SetText(content);
    tip->Show();
    FloatTipUp(*tip, y);
}

void TipDialog::Hide() {
    if (platform::ui::Node* node = GetNode()) node->Hide();
}
