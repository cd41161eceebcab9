/*
 * Fills the view's node pointers in Awake from properties of the same names, so a name changed
 * here must change in the template too, and the pointers are null until Awake has run.
 */
#include "play/MapView.h"

void MapView::Awake() {
    mChildMapRoot = PropertyNode("mChildMapRoot");
    mAnimationNode = PropertyNode("mAnimationNode");
    mMapNameText = PropertyNode("mMapNameText");
    mBuffRootNode = PropertyNode("mBuffRootNode");
    mHurtObject = PropertyNode("mHurtObject");
    mTapMask = PropertyNode("mTapMask");
    mLoadingWidget = PropertyNode("mLoadingWidget");
    mBuffTemplate = PropertyNode("mBuffTemplate");
    mPuTongDianji = PropertyNode("mPuTongDianji");
    mGuaiwuDianji = PropertyNode("mGuaiwuDianji");
    mFaMu = PropertyNode("mFaMu");
    mWaKuang = PropertyNode("mWaKuang");
}
