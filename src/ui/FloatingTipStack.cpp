#include "ui/FloatingTipStack.h"

#include <algorithm>
#include <limits>

#include "platform/ui/Node.h"

using platform::ui::Node;

float FloatingTipStack::Rise(float age) {
    if (age <= 0) return 0;
    if (age < kFastTime) return kFastRise * age / kFastTime;
    return kFastRise + kSlowRise * std::min(1.0f, (age - kFastTime) / kSlowTime);
}

Node* FloatingTipStack::Push(Node& parent, const Node& tipPrefab, const std::string& key, int count) {
    Node* tip = parent.AddChild(tipPrefab.Clone());
    tip->scale = {1, 1};
    tip->localPosition = {0, tipPrefab.localPosition.y};
    tip->Show();
    mTips.push_back({tip->weak_from_this(), key, count, tipPrefab.localPosition.y, 0});
    Layout();
    return tip;
}

FloatingTipStack::Tip* FloatingTipStack::Find(const std::string& key) {
    for (Tip& tip : mTips)
        if (tip.key == key && tip.age < kLife && !tip.node.expired()) return &tip;
    return nullptr;
}

void FloatingTipStack::Refresh(Tip& tip) {
    tip.age = 0;
    if (auto node = tip.node.lock()) node->SetAsLastSibling();  // drawn over the older tips
    auto at = mTips.begin() + (&tip - mTips.data());
    std::rotate(at, at + 1, mTips.end());  // to the newest place
    Layout();
}

void FloatingTipStack::Update(float dt) {
    if (mTips.empty()) return;
    for (Tip& tip : mTips) tip.age += dt;
    for (Tip& tip : mTips)
        if (tip.age >= kLife)
            if (auto node = tip.node.lock()) node->Destroy();
    std::erase_if(mTips, [](const Tip& tip) { return tip.age >= kLife || tip.node.expired(); });
    Layout();
}

void FloatingTipStack::Layout() {
    // Newest first: each tip rises from its start but stays above the newer tip below it.
    float floorY = -std::numeric_limits<float>::infinity();  // the top of the newer tip below
    for (auto it = mTips.rbegin(); it != mTips.rend(); ++it) {
        std::shared_ptr<Node> node = it->node.lock();
        if (!node) continue;
        const float half = node->size.y / 2;
        node->localPosition.y = std::max(it->startY + Rise(it->age), floorY + kGap + half);
        floorY = node->localPosition.y + half;
    }
    // Oldest first: the column stays under the ceiling; a tip pressed against it waits there.
    float ceilingY = kCeiling;  // the bottom of the older tip above
    for (Tip& tip : mTips) {
        std::shared_ptr<Node> node = tip.node.lock();
        if (!node) continue;
        const float half = node->size.y / 2;
        node->localPosition.y = std::min(node->localPosition.y, ceilingY - half);
        ceilingY = node->localPosition.y - half - kGap;
    }
}

void FloatingTipStack::Clear() {
    for (Tip& tip : mTips)
        if (auto node = tip.node.lock()) node->Destroy();
    mTips.clear();
}
