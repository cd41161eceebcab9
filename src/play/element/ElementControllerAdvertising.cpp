/*
 * Puts an offer and an advertisement between a valid tap and its effect. OnVaildTap only opens the
 * offer; the answer leads to the advertisement, and its finished outcome finally runs the base
 * class's valid tap. Two flags mark which answer is pending and make OnTap refuse further taps
 * until it arrives. Both callbacks hold the spot weakly and check that it is alive before using
 * it.
 */
#include "play/element/ElementControllerAdvertising.h"

#include "platform/Log.h"
#include "play/IMapDialogPresenter.h"
#include "play/element/ElementView.h"
#include "services/AdControllerBase.h"
#include "shell/Utils.h"

void ElementControllerAdvertising::InitElement(std::shared_ptr<const ElementDataBase> data) {
    ElementControllerBase::InitElement(std::move(data));
    ElementView::LayoutName(GetNode(), mNameText, GetElementData().isTextCenter);
}

bool ElementControllerAdvertising::AdReady() const {
    if (AdManager::GetInstance().IsRewardAdReady()) return true;
    Tell(kAdLoadingText);
    return false;
}

bool ElementControllerAdvertising::OnTap() {
    const ElementRuntimeDataBase* record = GetRuntimeData();
    // The tip comes before the base check and does not itself reject the tap.
    if (IsElementActive() && record && record->mCoolDown() > 0)
        Tell("广告奖励冷却中，还需" + Utils::FormatSecondsLeft(record->mCoolDown()));
    // The base OnTap runs first, even while an answer is pending; the flags only turn its result
    // into false.
    return ElementControllerBase::OnTap() && !mOffering && !mWaitingForAd;
}

void ElementControllerAdvertising::OnVaildTap() {
    if (!IsElementActive() || !AdReady()) return;
    // Set before the call, so an answer given at once still finds the flag and clears it.
    mOffering = true;
    std::weak_ptr<platform::ui::Behaviour> self = weak_from_this();
    IMapDialogPresenter::Offer(GetElementData().everyTapRewordId.value_or(""), [self](bool watch) {
        auto spot = std::static_pointer_cast<ElementControllerAdvertising>(self.lock());
        if (spot && spot->IsAlive()) spot->OnOfferAnswered(watch);
    });
}

void ElementControllerAdvertising::OnOfferAnswered(bool watch) {
    mOffering = false;
    // Checked again because time has passed since the offer opened: the spot may have been
    // switched off, or the advertisement may no longer be ready.
    if (!watch || !IsElementActive() || !AdReady()) return;
    mWaitingForAd = true;
    std::weak_ptr<platform::ui::Behaviour> self = weak_from_this();
    AdManager::GetInstance().ShowRewardAd([self](AdType, AdCloseType closeType) {
        auto spot = std::static_pointer_cast<ElementControllerAdvertising>(self.lock());
        if (!spot || !spot->IsAlive()) {
            platform::LogInfo(std::string("广告结束时广告点已不在，结果不再处理：") + AdCloseTypeName(closeType));
            return;
        }
        spot->OnAdClosed(closeType);
    });
}

void ElementControllerAdvertising::OnAdClosed(AdCloseType closeType) {
    mWaitingForAd = false;
    mLastClose = closeType;
    // Names the base class on purpose: this class's own OnVaildTap would open another offer. Any
    // other outcome leaves the tap uncounted.
    if (closeType == AdCloseType::FINISHED) ElementControllerBase::OnVaildTap();
}

void ElementControllerAdvertising::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["offering"] = mOffering;
    state["waiting_for_ad"] = mWaitingForAd;
    state["last_ad_close"] = AdCloseTypeName(mLastClose);
}
