/*
 * Blocks the screen with an overlay at once and starts the spinner now or through the scheduler
 * after a delay. The overlay's active state guards both ends, so repeated adds are undone by a
 * single remove.
 */
#include "ui/LoadingCricleDialog.h"

#include <cmath>

#include "platform/ui/Node.h"
#include "shell/Callback.h"
#include "shell/SchedulerManager.h"

void LoadingCricleDialog::Awake() { cricle = PropertyNode("cricle"); }

// A delayed Show still waiting would otherwise run on a destroyed object.
void LoadingCricleDialog::OnDestroy() { SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&LoadingCricleDialog::Show>(this)); }

void LoadingCricleDialog::AddLoadingCricle(float delay) {
    platform::ui::Node* overlay = GetNode();
    // A second call while the overlay is up doesn't restart the delay.
    if (!overlay || overlay->ActiveSelf()) return;
    overlay->Show();
    if (delay <= 0) Show();
    else SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&LoadingCricleDialog::Show>(this), delay);
}

void LoadingCricleDialog::Show() {
    if (!cricle) return;
    if (platform::ui::Node* panel = cricle->Parent()) panel->Show();
    if (mRotation) mRotation->Kill(false);
    // Start from the same angle modulo a turn, so the spin never unwinds earlier turns.
    cricle->rotation = std::fmod(cricle->rotation, 360.0f);
    // 100 loops of 180 degrees, one second each, give 50 turns in 100 seconds.
    mRotation = platform::tween::Rotate(*cricle, 180, 1.0f);
    mRotation->SetLoops(100, platform::tween::LoopType::Incremental);
}

void LoadingCricleDialog::RemoveLoadingCricle() {
    platform::ui::Node* overlay = GetNode();
    if (!overlay || !overlay->ActiveSelf()) return;
    Hide();
    overlay->Hide();
}

void LoadingCricleDialog::Hide() {
    // Cancels a Show still waiting, so the spinner can't appear after removal.
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&LoadingCricleDialog::Show>(this));
    if (mRotation) mRotation->Kill(true);
    mRotation.reset();
    if (cricle && cricle->Parent()) cricle->Parent()->Hide();
}
