#pragma once
// The widgets of the map screen's template (MapView.prefab), looked up once by their property
// paths; the map controller builds its layers from them.
#include "platform/ui/Behaviour.h"

class MapView : public platform::ui::Behaviour {
public:
    static constexpr const char* kTemplate = "Assets/UI/Prefab/MapView.prefab";

    void Awake() override;

    platform::ui::Node* mChildMapRoot = nullptr;
    platform::ui::Node* mAnimationNode = nullptr;
    platform::ui::Node* mMapNameText = nullptr;
    platform::ui::Node* mBuffRootNode = nullptr;
    platform::ui::Node* mHurtObject = nullptr;
    platform::ui::Node* mTapMask = nullptr;
    platform::ui::Node* mLoadingWidget = nullptr;
    platform::ui::Node* mBuffTemplate = nullptr;
    platform::ui::Node* mPuTongDianji = nullptr;
    platform::ui::Node* mGuaiwuDianji = nullptr;
    platform::ui::Node* mFaMu = nullptr;
    platform::ui::Node* mWaKuang = nullptr;
};
