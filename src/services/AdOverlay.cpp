/*
 * Draws a shown advertisement and drives its clock. Bind takes a share of the advertisement and
 * draws it once; from then on Update advances it and redraws, and a tap on the close button is
 * passed on to LocalAd::Close. Whether closing is allowed is decided by LocalAd alone.
 */
#include "services/AdOverlay.h"

#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "services/LocalAd.h"
#include "services/OverlayLayer.h"

using platform::ui::SetLabel;

void AdOverlay::Awake() {
    title = PropertyNode("title");
    hint = PropertyNode("hint");
    countdown = PropertyNode("countdown");
    closeBtn = PropertyNode("closeBtn");
}

void AdOverlay::Bind(std::shared_ptr<LocalAd> ad) {
    mAd = std::move(ad);
    bool rewarded = mAd->Format() == LocalAdFormat::Rewarded;
    SetLabel(title, rewarded ? "奖励广告" : "插页广告");
    SetLabel(hint, rewarded ? "看完广告即可获得奖励，中途关闭没有奖励" : "广告结束后可关闭");
    // Countdown is never negative, so -1 forces the first Refresh to write the labels.
    mShownCountdown = -1;
    Refresh();
}

void AdOverlay::Update(float dt) {
    if (!mAd) return;
    OverlayLayer::KeepOnTop(GetNode());
    // Advance may end the countdown and earn the reward, so Refresh comes after it to show the
    // result in the same frame.
    mAd->Advance(dt);
    Refresh();
}

void AdOverlay::Refresh() {
    int seconds = mAd->Countdown();
    bool canClose = mAd->CanClose();
    if (seconds == mShownCountdown && canClose == mShownCanClose) return;  // texts change once a second
    mShownCountdown = seconds;
    mShownCanClose = canClose;
    if (seconds > 0) SetLabel(countdown, std::to_string(seconds) + " 秒");
    else SetLabel(countdown, mAd->Earned() ? "奖励已获得" : "广告已结束");
    if (closeBtn) {
        closeBtn->SetActive(canClose);
        if (auto* button = closeBtn->GetButton()) button->interactable = canClose;
    }
}

bool AdOverlay::OnButton(const std::string& parameter) {
    if (parameter != "close") return false;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (mAd) mAd->Close();
    return true;
}
