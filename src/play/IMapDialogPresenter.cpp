/*
 * Passes tips, pop-ups, upgrade requests and ad offers to the one registered presenter; without
 * one it logs them and answers a waiting caller at once. The presenter is not owned here, so it
 * must be unregistered with SetInstance(nullptr) before it is destroyed.
 */
#include "play/IMapDialogPresenter.h"

#include "platform/Log.h"

namespace {
IMapDialogPresenter* gPresenter = nullptr;
}

IMapDialogPresenter* IMapDialogPresenter::Get() { return gPresenter; }
void IMapDialogPresenter::SetInstance(IMapDialogPresenter* presenter) { gPresenter = presenter; }

void IMapDialogPresenter::Tip(const std::string& content) {
    if (gPresenter)
        gPresenter->AddTipDialog(content);
    else
        platform::LogInfo("tip: " + content);
}

void IMapDialogPresenter::Pop(const std::string& content, std::function<void()> onOk) {
    if (gPresenter) {
        gPresenter->AddPopDialog(content, std::move(onOk));
        return;
    }
    platform::LogInfo("pop: " + content);
    // onOk may be empty, for a pop-up that nobody waits on.
    if (onOk) onOk();
}

void IMapDialogPresenter::OpenUpgrade(const std::string& buildingId) {
    if (gPresenter)
        gPresenter->OpenUpgradeDialog(buildingId);
    else
        platform::LogWarning("升级界面不可用:" + buildingId);
}

void IMapDialogPresenter::Offer(const std::string& rewardId, std::function<void(bool)> answer) {
    if (gPresenter) {
        gPresenter->OfferAd(rewardId, std::move(answer));
        return;
    }
    platform::LogInfo("ad offer: " + rewardId);
    // answer has to hold a function, as it is called without a test.
    answer(true);
}
