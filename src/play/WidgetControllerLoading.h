#pragma once
// The two-panel curtain that covers map switches. Closing slides both panels in from off screen
// to meet in the middle; opening slides them out again and hides the curtain. It blocks touches
// from the start of closing to the start of opening.
#include "platform/ui/Behaviour.h"

class WidgetControllerLoading : public platform::ui::Behaviour {
public:
    static constexpr float kMoveTime = 0.6f;

    void Awake() override;
    // true closes the curtain, false opens it.
    void PlayAnimation(bool show);
    bool IsClosed() const { return mClosed; }
    bool IsMoving() const;

private:
    // The panel offset at which both panels are just off screen.
    float OffScreenOffset() const;

    platform::ui::Node* mLeftImage = nullptr;
    platform::ui::Node* mRigImage = nullptr;
    bool mClosed = false;
    int mMoves = 0;
};
