#pragma once
// The big map being played, on the main screen's battle panel: one ChildMapController per child
// map with exactly one shown, travel between child maps and maps (MapTravel), the
// recovery of troops, attack, defence and workers, the save throttle and its save points, the
// map-wide messages, the buffs (MapBuffs) and the feedback effects (touch effects, reward icons,
// tips, the hurt flash and the curtain).
//
// A behaviour on the battle panel's map node; it builds its layers from MapView.prefab and one
// ChildMap.prefab per child map.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/EventData.h"
#include "map/MapEnums.h"
#include "platform/AutomationChannel.h"
#include "platform/ui/Behaviour.h"
#include "events/IEventMapHost.h"
#include "platform/ui/Geometry.h"
#include "play/MapBuffs.h"
#include "play/MapFeedback.h"
#include "play/MapTravel.h"
#include "play/SavePoints.h"
#include "shell/Callback.h"
#include "shell/IMessageHandler.h"

namespace platform::ui {
class Node;
}
class ChildMapController;
class ElementControllerBase;
class WidgetControllerLoading;

class MapController : public platform::ui::Behaviour, public IMessageHandler, public IEventMapHost {
public:
    static constexpr const char* kTypeName = "MapController";
    static constexpr const char* kDefaultBgm = "game_bg2.mp3";

    // The controller of the shown main screen, or nullptr.
    static MapController* Current();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override;

    // --- the loaded map ---
    void LoadMap(const std::string& mapId, const std::string& childMapId);
    void DestroyMap();
    // Live reload: builds the child maps again from the map data now held, keeping the shown
    // child map and the runtime state. False (nothing done) while a move runs.
    bool RebuildChildMaps();
    ChildMapController* GetCurActiveChildMapCtrl() const;
    ChildMapController* GetChildMapCtrl(const std::string& childMapId) const;
    const std::vector<std::pair<std::string, ChildMapController*>>& GetChildMapCtrls() const { return mChildMapCtrls; }
    bool IsAllMonsterDead() const;
    bool ShowEnterMainCity() const;

    // --- travel (MapTravel; MoveChildMap and MoveMap are the event host's operations below) ---
    bool IsMoving() const { return mTravel.IsMoving(); }

    // --- saves and recovery ---
    // False only when a save was attempted and not written (SavePoints).
    bool CheckSaveData(bool force) { return mSavePoints.CheckSaveData(force); }
    SavePoints& Saves() { return mSavePoints; }
    // Hit points, attack, defence and workers recover for dt seconds (a frame, or a time travel).
    void RecoverFor(float dt);
    // A valid tap on a monster: hit points, attack and defence pause their recovery.
    void OnPlayerBattle();
    void OnFocusChanged(bool focused);
    // The quit's save; false when it was not written.
    bool OnQuit();

    // --- buffs ---
    void AddBuff(const std::string& buffId) override;
    void RemoveBuff(const std::string& buffId) override;
    // Badges for the player's buffs (MapBuffs::Load).
    void LoadBuff();

    // --- feedback ---
    void PlayAnimation(platform::ui::Vec2 worldPosition, const std::string& animationResId, int playTimes);
    void PlayTouchAnimation();
    void ClearTouchAnimation();
    void PlayGetRewardAnimation(const ElementControllerBase* element, int num, const std::string& resPath);
    void ShowTipById(const ElementControllerBase* element, TipType tipType, const std::string& textId, std::function<void()> callback);
    // The same with the text already looked up.
    void ShowTipText(const ElementControllerBase* element, TipType tipType, const std::string& text, std::function<void()> callback);
    void PlayHurt();

    // --- what event items ask of the map ---
    void MoveChildMap(const std::string& childMapId, bool isSend, Done done) override;
    void MoveMap(const std::string& mapId, const std::string& childMapId, Done done) override;
    void ShowTip(const EventElementRef& element, TipType tipType, const std::string& text, Done done) override;
    void PlayEffect(const EventElementRef& element, PositionType positionType, const std::string& resId) override;
    void UpgradeElement(const std::string& buildingId) override;
    void ResetChildMap(const std::string& childMapId) override;
    void SetCoolDown(const EventElementRef& element, int64_t cdSeconds) override;
    void ResetElement(const EventElementRef& element) override;
    void ChangeElementPosition(const EventElementRef& element, const std::string& elementId, const MapVector2& position) override;
    ElementControllerBase* FindElement(const EventElementRef& element) const;

    void FillAutomationState(platform::Json& state) const;
    MapFeedback& Feedback() { return mFeedback; }
    platform::ui::Node* TapMask() const { return mTapMask; }
    WidgetControllerLoading* Curtain() const { return mLoadingWidgetCtrl; }
    // Shows the battle panel's main-city button when the shown child map offers it.
    void UpdateEnterMainCityButton();

private:
    void OnMapLoaded();
    // Loads the map's data, falling back to the main city and then the start map; false when
    // none loads. mapId and childMapId become what was loaded.
    bool LoadMapData(std::string& mapId, std::string& childMapId);
    // childMapId, or the first child map (with a warning) when it names none of the loaded map.
    void ResolveChildMapId(std::string& childMapId) const;
    // Builds the child maps and shows childMapId.
    void BuildChildMaps(const std::string& childMapId);
    // Hides and destroys the child maps' views, whose controllers go with them, and forgets them.
    void DestroyChildMaps();
    void LoadMap(const std::string& mapId, const std::string& childMapId, bool storePosition);
    void OnUpdateWorldTimeTimer();
    // Starts a world clock refresh whose end resyncs the shown child map's cool-downs.
    void RefreshWorldTime();
    void UpdateShownCoolDowns();
    void PlayMapMusic();
    // The recovery timer's step: RecoverFor the frame's time.
    void RefreshPlayerProperty();
    // A tip of the map itself (no element): shown, and kept with the recent tips.
    void Tell(const std::string& text);

    platform::ui::Node* mView = nullptr;
    platform::ui::Node* mChildMapRoot = nullptr;
    platform::ui::Node* mMapNameText = nullptr;
    platform::ui::Node* mEnterMainCityButton = nullptr;
    platform::ui::Node* mTapMask = nullptr;
    WidgetControllerLoading* mLoadingWidgetCtrl = nullptr;
    platform::ui::Node* mHurtObject = nullptr;
    MapFeedback mFeedback;

    std::vector<std::pair<std::string, ChildMapController*>> mChildMapCtrls;

    SavePoints mSavePoints{[this](const std::string& text) { Tell(text); }};
    MapBuffs mBuffs{[this](const std::string& text) { Tell(text); }};
    Callback mRecoveryPlayerPropertyTimer;
    float mLastBattleTime = 0;
    float mLastCollectTime = 0;
    Callback mUpdateWorldTimeTimer;

    // The last tips shown, newest last, for the automation state.
    static constexpr size_t kTipHistory = 8;
    std::deque<std::pair<TipType, std::string>> mRecentTips;

    MapTravel mTravel{*this};
};
