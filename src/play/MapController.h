#pragma once
// The big map being played, on the main screen's battle panel: one ChildMapController per child
// map with exactly one shown, travel between child maps (slide or curtain) and maps, the
// recovery of troops, attack, defence and workers, the save throttle and its save points, the
// map-wide messages, the buff badges and the feedback effects (touch effects, reward icons,
// tips, the hurt flash and the curtain).
//
// A behaviour on the battle panel's map node; it builds its layers from MapView.prefab.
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
#include "platform/ui/Geometry.h"
#include "play/MapFeedback.h"
#include "shell/Callback.h"
#include "shell/IMessageHandler.h"

namespace platform::ui {
class Node;
}
class BuffController;
class ChildMapController;
class ElementControllerBase;
class WidgetControllerLoading;

class MapController : public platform::ui::Behaviour, public IMessageHandler {
public:
    static constexpr const char* kTypeName = "MapController";
    static constexpr const char* kViewTemplate = "Assets/UI/Prefab/MapView.prefab";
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
    ChildMapController* GetCurActiveChildMapCtrl() const;
    ChildMapController* GetChildMapCtrl(const std::string& childMapId) const;
    const std::vector<std::pair<std::string, ChildMapController*>>& GetChildMapCtrls() const { return mChildMapCtrls; }
    bool IsAllMonsterDead() const;
    bool ShowEnterMainCity() const;

    // --- travel ---
    // Shows another child map: a slide for a neighbour, else (or with isSend) the curtain.
    // callback (may be empty) runs when the move has ended. A move asked for while another runs
    // starts when that one has ended.
    void MoveChildMap(const std::string& childMapId, bool isSend, std::function<void()> callback);
    // Switches to another map behind the curtain; callback runs at once, before the switch.
    void MoveMap(const std::string& mapId, const std::string& childMapId, std::function<void()> callback);
    // Closes the curtain, runs the callback behind it after 1 s, opens the curtain again.
    void JumpMap(std::function<void()> callback);
    bool IsMoving() const { return mMoveRunning; }

    // --- saves and recovery ---
    void CheckSaveData(bool force);
    void RefreshPlayerProperty();
    // A valid tap on a monster: hit points, attack and defence pause their recovery.
    void OnPlayerBattle();
    void OnFocusChanged(bool focused);
    void OnQuit();

    // --- buffs ---
    void AddBuff(const std::string& buffId);
    void RemoveBuff(const std::string& buffId);
    void LoadBuff();
    void ClearMapBuff();
    void RefreshBuff();

    // --- feedback ---
    void PlayAnimation(platform::ui::Vec2 worldPosition, const std::string& animationResId, int playTimes);
    void PlayTouchAnimation();
    void ClearTouchAnimation();
    void PlayGetRewardAnimation(const ElementControllerBase* element, int num, const std::string& resPath);
    void ShowTip(const ElementControllerBase* element, TipType tipType, const std::string& textId, std::function<void()> callback);
    void PlayHurt();

    // --- element events ---
    // Queues an event an element raised.
    void QueueElementEvent(const EventData& event, ElementControllerBase& element);

    void FillAutomationState(platform::Json& state) const;
    MapFeedback& Feedback() { return mFeedback; }
    platform::ui::Node* TapMask() const { return mTapMask; }
    WidgetControllerLoading* Curtain() const { return mLoadingWidgetCtrl; }
    float LastBattleTime() const { return mLastBattleTime; }
    float LastCollectTime() const { return mLastCollectTime; }

private:
    void OnMapLoaded();
    bool LoadMapData(std::string& mapId, std::string& childMapId);
    void BuildChildMaps(const std::string& childMapId);
    void OnAllEventsFinished();
    void OnCheckSaveDataTimer();
    void OnSaveMapDataTimer();
    void OnUpdateWorldTimeTimer();
    void UpdateEnterMainCityButton();
    void PlayMapMusic();
    // Moves run one at a time: each waits in the queue until the one before has ended.
    void RunOrQueueMove(std::function<void()> move);
    void EndMove();
    void StartChildMapMove(const std::string& childMapId, bool isSend, std::function<void()> callback);
    void StartMapMove(const std::string& mapId, const std::string& childMapId, std::function<void()> callback);
    void SlideChildMaps(ChildMapController& oldMap, ChildMapController& newMap, platform::ui::Vec2 direction,
                        const std::string& childMapId, std::function<void()> callback);

    platform::ui::Node* mView = nullptr;
    platform::ui::Node* mChildMapRoot = nullptr;
    platform::ui::Node* mChildMapTemplate = nullptr;
    platform::ui::Node* mMapNameText = nullptr;
    platform::ui::Node* mEnterMainCityButton = nullptr;
    platform::ui::Node* mTapMask = nullptr;
    WidgetControllerLoading* mLoadingWidgetCtrl = nullptr;
    platform::ui::Node* mBuffTemplate = nullptr;
    platform::ui::Node* mBuffRootNode = nullptr;
    platform::ui::Node* mHurtObject = nullptr;
    MapFeedback mFeedback;

    std::vector<std::pair<std::string, ChildMapController*>> mChildMapCtrls;
    std::vector<std::pair<std::string, BuffController*>> mBuffCtrls;

    Callback mSaveMapDataTimer;
    int64_t mLastSaveMapTime = 0;
    Callback mRecoveryPlayerPropertyTimer;
    float mLastBattleTime = 0;
    float mLastCollectTime = 0;
    Callback mBuffRefreshTimer;
    Callback mUpdateWorldTimeTimer;
    Callback mCheckSaveDataTimer;

    bool mMoveRunning = false;
    std::deque<std::function<void()>> mPendingMoves;
    std::string mLastMoveKind;
};
