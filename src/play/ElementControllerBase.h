#pragma once
// The behaviour every element of a child map shares: its look from the data, its runtime record,
// the tap flow (hold time, cool-down), the raising of its scripted events by trigger, the show
// state that follows its show condition, arrival and departure, rewards, death and reset.
//
// A controller is a behaviour on the element's view node. The child map clones the kind's
// template (ElementControllerFactory::TemplatePath); when the clone already carries an
// ElementControllerBase behaviour (the template names a registered behaviour class) that one is
// used, otherwise the factory's creator makes it and it is attached to the clone. The kinds
// override the virtual hooks below and call the base where their rules say so.
//
// The view a kind's template provides (all optional): the root node takes the element's size and
// carries a button; the background image (sized to the view), the icon image and the name label
// are the nodes named by the behaviour properties mBgImage, mIconImage and mNameText, or else the
// children "Bg", "Icon" and "Name". Kinds look up their own extra widgets in Awake after the base.
#include <cstdint>
#include <memory>
#include <string>

#include "map/ElementData.h"
#include "map/ElementRuntimeDataBase.h"
#include "map/MapEnums.h"
#include "platform/AutomationChannel.h"
#include "platform/ui/Behaviour.h"
#include "shell/Callback.h"

namespace StaticData {
struct Static_Reward_t;
}
namespace platform::ui {
class Node;
}
class MapController;
class ChildMapController;
class ElementCoolDown;

class ElementControllerBase : public platform::ui::Behaviour {
public:
    ~ElementControllerBase() override = default;

    // --- behaviour of the view node ---
    void Awake() override;
    // The per-frame cool-down step; runs only while the view is shown on the shown child map.
    void Update(float dt) override;
    void OnDestroy() override;
    // The element's button: every touch of the element goes to ButtonClick.
    bool OnButton(const std::string& parameter) override;

    // Set by the child map before InitElement; the map controller may be absent in tests.
    void Attach(MapController* mapController, ChildMapController* childMapController);

    // --- hooks the kinds override ---
    // Builds the element from its data (also run again by ResetElement). Overrides call the base.
    virtual void InitElement(std::shared_ptr<const ElementDataBase> data);
    // Applies the show state to the view (MOVE elements are dimmed instead of hidden).
    virtual void SetActive(bool active);
    // Attaches the saved runtime record or a fresh one.
    virtual void InitMapRuntimeData();
    // Starts a cool-down of coolDown seconds of the world clock.
    virtual void SetCoolDown(int64_t coolDown);
    virtual void CoolDownEnd();
    // May this touch start a valid tap? (Kinds check and pay their costs here.)
    virtual bool OnTap();
    // A valid tap: after the hold time when the element has one.
    virtual void OnVaildTap();
    // The first valid tap after a cool-down.
    virtual void OnCoolDownEndTap();
    // The name label re-reads its text; kinds refresh their own texts too.
    virtual void RefreshText();
    // Forget the runtime record and rebuild as if never touched.
    virtual void ResetElement();
    // Arrival on and departure from the element's child map.
    virtual void OnPlayerEnterChildMap();
    virtual void OnPlayerLeaveChildMap();
    // The child map's last monster was removed.
    virtual void OnAllMonsterClear();
    // What the automation channel shows of this element; kinds add their own fields (hit
    // points, stock, production state) after calling the base.
    virtual void FillAutomationState(platform::Json& state) const;
    // Whether a running cool-down dims the element and shows its time left (a kind that shows
    // its own time, the producer, says no).
    virtual bool HasCoolDownLook() const { return true; }

    // --- shared operations ---
    void ButtonClick();
    void SetElementActive(bool isActive);
    bool IsElementActive() const;
    // Re-evaluates the show condition; true when the show state changed.
    bool UpdateActiveState();
    // Sets a running cool-down to what is left of it by the world clock: run on arrival and
    // whenever the clock may have moved while the child map was shown (focus back, clock refresh).
    void UpdateCoolDownState();
    void SendReward(const StaticData::Static_Reward_t* rewardInfo);

    MapController* GetBigMapCtrl() const { return mMapController; }
    ChildMapController* GetChildMapCtrl() const { return mChildMapController; }
    const ElementDataBase& GetElementData() const { return *mElementDataBase; }
    ElementType GetElementType() const { return mElementDataBase ? mElementDataBase->type : ElementType::NONE; }
    const std::string& GetElementId() const;
    ElementRuntimeDataBase* GetRuntimeData() const { return mElementRuntimeDataBase.get(); }
    bool IsHolding() const { return static_cast<bool>(mTapTimer); }

    bool IsDead = false;
    bool IsActive = false;

protected:
    // Registers the runtime record in the map's store if not yet done.
    void CheckAddRuntimeData();
    // The element dies: DEAD is raised; with isDelay the kind switches it off later itself.
    virtual void OnDead(bool isDelay);
    // Queues every event of the element with this trigger whose condition holds.
    void CheckEventTrigger(EventTriggerType type);
    // Shows a picture of the image table on an image widget ("" hides nothing, changes nothing).
    static void ShowImageRes(platform::ui::Node* node, const std::string& imageResId);
    // A floating tip raised by the element: told through its map, so that it stands among the
    // map's tips (without a map it is shown as it is).
    void Tell(const std::string& text) const;

    platform::ui::Node* mNameText = nullptr;
    platform::ui::Node* mBgImage = nullptr;
    platform::ui::Node* mIconImage = nullptr;
    std::shared_ptr<const ElementDataBase> mElementDataBase;
    std::shared_ptr<ElementRuntimeDataBase> mElementRuntimeDataBase;
    bool mIsAddRuntimeData = false;
    Callback mTapTimer;

private:
    void OnPlayerFirstEnterChildMap();
    void OnElementActive();
    void OnElementUnActive();
    void OnCoolDownTap();
    void OnTapTimer();
    // The cool-down look (ElementCoolDown.prefab, made at the first cool-down): shown while a
    // cool-down runs on an enabled element, with its time left ("09:56").
    void RefreshCoolDownLook();

    MapController* mMapController = nullptr;
    ChildMapController* mChildMapController = nullptr;
    ElementCoolDown* mCoolDownLook = nullptr;
    bool mCoolDownLookMissing = false;
};
