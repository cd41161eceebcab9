/*
 * Slides two panels between the middle and a computed off-screen offset, and keeps the curtain
 * node's visibility and touch blocking in step. Awake must have found both panels, otherwise
 * PlayAnimation does nothing. The wanted state is set at once while the tweens run on, so their
 * completion checks it again before hiding the node.
 */
#include "play/WidgetControllerLoading.h"

#include "platform/tween/Tween.h"
#include "platform/ui/Node.h"

namespace tween = platform::tween;

void WidgetControllerLoading::Awake() {
    mLeftImage = PropertyNode("mLeftImage");
    mRigImage = PropertyNode("mRigImage");
}

float WidgetControllerLoading::OffScreenOffset() const {
    platform::ui::Node* node = GetNode();
    float width = node ? node->size.x : 0;
    // A stretched node takes its width from the parent rather than from its own size.
    if (node && node->stretch && node->Parent()) width = node->Parent()->size.x;
    // Half the view plus half a panel: a view 1000 wide with panels 600 wide gives 500 + 300 =
    // 800.
    return width / 2 + (mLeftImage ? mLeftImage->size.x / 2 : 0);
}

bool WidgetControllerLoading::IsMoving() const { return mMoves > 0; }

void WidgetControllerLoading::PlayAnimation(bool show) {
    platform::ui::Node* node = GetNode();
    if (!node || !mLeftImage || !mRigImage) return;
    float e = OffScreenOffset();
    mClosed = show;
    std::weak_ptr<platform::ui::Node> weak = node->Shared();
    auto self = std::static_pointer_cast<WidgetControllerLoading>(shared_from_this());
    std::weak_ptr<WidgetControllerLoading> weakSelf = self;
    // Counted once per animation and taken back only by the right panel's completion, as both
    // tweens last equally long. The early return above comes before it, so a call that does
    // nothing leaves no count behind.
    ++mMoves;
    // The closed or closing curtain takes every touch; once it opens the map shows and takes them.
    node->raycastTarget = show;
    if (show) {
        // Closing starts from the off-screen positions wherever the panels are now; opening starts
        // from their current place.
        mLeftImage->localPosition.x = -e;
        mRigImage->localPosition.x = e;
        node->Show();
        auto left = tween::LocalMoveX(*mLeftImage, 0, kMoveTime);
        auto right = tween::LocalMoveX(*mRigImage, 0, kMoveTime);
        left->SetEase(tween::Ease::OutQuad);
        right->SetEase(tween::Ease::OutQuad).OnComplete([weakSelf] {
            if (auto curtain = weakSelf.lock()) --curtain->mMoves;
        });
        return;
    }
    auto left = tween::LocalMoveX(*mLeftImage, -e, kMoveTime);
    auto right = tween::LocalMoveX(*mRigImage, e, kMoveTime);
    left->SetEase(tween::Ease::OutQuad);
    right->SetEase(tween::Ease::OutQuad).OnComplete([weakSelf, weak] {
        auto curtain = weakSelf.lock();
        if (!curtain) return;
        --curtain->mMoves;
        // A close that started meanwhile keeps the curtain up.
        if (auto view = weak.lock(); view && !curtain->mClosed) view->Hide();
    });
}
