#pragma once
// The floating tip and the confirmation pop-up belong to the user interface, which sits above
// the map screen; it implements this and registers itself at start-up. With nothing registered
// (tests of the map alone) a tip is only logged, a pop-up confirms at once, so a waiting
// event goes on, an upgrade dialog is logged as not available, and an advertisement offer is
// taken at once.
#include <functional>
#include <string>

class IMapDialogPresenter {
public:
    virtual ~IMapDialogPresenter() = default;
    virtual void AddTipDialog(const std::string& content) = 0;
    // onOk runs when the player confirms; there is no cancel action.
    virtual void AddPopDialog(const std::string& content, std::function<void()> onOk) = 0;
    // The building-upgrade dialog of a building; the caller does not wait for it.
    virtual void OpenUpgradeDialog(const std::string& buildingId) = 0;
    // The advertising spot's offer of the reward-table row rewardId; answer(true) when the
    // player chooses to watch, answer(false) when not (also when the offer goes unanswered).
    virtual void OfferAd(const std::string& rewardId, std::function<void(bool)> answer) = 0;

    static IMapDialogPresenter* Get();
    static void SetInstance(IMapDialogPresenter* presenter);

    // Through the registered presenter, or the fallbacks above.
    static void Tip(const std::string& content);
    static void Pop(const std::string& content, std::function<void()> onOk);
    static void OpenUpgrade(const std::string& buildingId);
    static void Offer(const std::string& rewardId, std::function<void(bool)> answer);
};
