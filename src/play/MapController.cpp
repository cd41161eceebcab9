/*
 * Runs the map screen. Awake builds the view and hands its widgets to the helpers for buffs and
 * feedback; Start hooks up messages, timers and the event host and loads the stored map; OnDestroy
 * undoes the hooks. LoadMap finds a map that loads, stores its position, queues kept events,
 * saves, builds a controller for the child maps and enters the shown one. The child map id held by
 * MapDataManager decides which controller is current. Travel, saves, buffs and feedback are left
 * to member objects, while event items reach elements through FindElement.
 */
#include "play/MapController.h"

#include <algorithm>

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "events/EventExecManager.h"
#include "events/IEventWidgetHost.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/IMapDialogPresenter.h"
#include "play/MapView.h"
#include "play/PlayViews.h"
#include "play/WidgetControllerLoading.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/GameConfig.h"
#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"
#include "shell/Utils.h"
#include "shell/WorldTimeManager.h"

namespace tween = platform::tween;
using platform::ui::Node;
using platform::ui::Vec2;

namespace {

// Set in Awake and cleared in OnDestroy only by the screen it names, so a newer map screen that
// has already taken over stays registered.
MapController* gCurrent = nullptr;
constexpr float kHurtTime = 0.3f;
constexpr int kBubbleFontSize = 35;

// The main-city button of the battle panel this map stands in.
Node* FindEnterMainCityButton(Node* node) {
    // Climbs from the map's node through its parents. A map that stands in no such panel gets
    // null, and the button is then left out of every update.
    for (Node* at = node; at; at = at->Parent())
        if (at->Name() == "BattleDialog") return at->FindChild("MainCityBtn");
    return nullptr;
}

}  // namespace

MapController* MapController::Current() { return gCurrent; }

void MapController::Awake() {
    gCurrent = this;
    Node* node = GetNode();
    std::shared_ptr<Node> view = PlayViews::Instantiate(MapView::kTemplate);
    // Stands in for a missing template, so that the child maps still have a node to hang under.
    if (!view) view = Node::Create("MapView");
    view->size = node->size;
    mView = node->AddChild(view);
    mChildMapRoot = mView;
    MapView* widgets = mView->GetBehaviour<MapView>();
    if (!widgets) {
        platform::LogError("地图界面模板缺少MapView");
        return;
    }
    // The template may name a root of its own for the child maps; otherwise they go straight into
    // the view. BuildChildMaps later copies the root's size to each child view, so the size is set
    // here first.
    if (widgets->mChildMapRoot) mChildMapRoot = widgets->mChildMapRoot;
    mChildMapRoot->size = mView->size;
    mMapNameText = widgets->mMapNameText;
    mBuffs.Init(widgets->mBuffRootNode, widgets->mBuffTemplate);
    mFeedback.Init(widgets->mAnimationNode, widgets->mPuTongDianji, widgets->mGuaiwuDianji, widgets->mFaMu, widgets->mWaKuang);
    mHurtObject = widgets->mHurtObject;
    mTapMask = widgets->mTapMask;
    mEnterMainCityButton = FindEnterMainCityButton(node);
    // The curtain covers the screen until the first map has loaded.
    if (Node* curtain = widgets->mLoadingWidget) {
        mLoadingWidgetCtrl = curtain->GetBehaviour<WidgetControllerLoading>();
        curtain->Show();
    }
}

void MapController::Start() {
    MessageManager& bus = MessageManager::GetInstance();
    bus.AddListener(Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY, this);
    bus.AddListener(Constant::MSG_ENTER_MAIN_CITY_NOTIFY, this);
    bus.AddListener(Constant::MSG_CUROWRKMAN_REDUCE_NOTIFY, this);
    // Has to come before LoadMap, which starts queued events, and these call back into the map
    // host.
    EventExecManager::GetInstance().SetMapHost(this);

    // Ended buffs leave the player record here, ahead of the save that LoadMap makes.
    LoadBuff();
    UserModel& user = UserModel::GetInstance();
    // With false the position is not stored again unless a fallback replaced it, and the events
    // kept by the last save are restored.
    LoadMap(user.curMapId, user.curChildMapId, false);
    if (mLoadingWidgetCtrl) mLoadingWidgetCtrl->PlayAnimation(false);

    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    // Interval 0 means every frame, which RecoverFor relies on: it counts with the time of a
    // single frame.
    mRecoveryPlayerPropertyTimer = scheduler.Scheduler(Callback::Bind<&MapController::RefreshPlayerProperty>(this), 0, -1);
    mBuffs.Start();
    mSavePoints.Start();
    mUpdateWorldTimeTimer =
        scheduler.Scheduler(Callback::Bind<&MapController::OnUpdateWorldTimeTimer>(this), GameConfig::UPDATE_WORLD_TIME_INTERVAL_TIME, -1);
}

void MapController::OnDestroy() {
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    // The timers and listeners are bound to this object and must not outlive it.
    mSavePoints.Stop();
    mBuffs.Stop();
    scheduler.Cancel(mRecoveryPlayerPropertyTimer);
    scheduler.Cancel(mUpdateWorldTimeTimer);
    MessageManager::GetInstance().RemoveListenerAll(this);
    // The queue's all-finished handler and its events belong to this map screen.
    EventExecManager& events = EventExecManager::GetInstance();
    // Another map screen may have become the host by now; its queue must not be emptied because
    // this one goes away.
    if (events.GetMapHost() == this) {
        events.ClearManager();
        events.SetMapHost(nullptr);
    }
    if (gCurrent == this) gCurrent = nullptr;
}

void MapController::OnUpdateWorldTimeTimer() {
    // A hidden map screen asks for no refresh on the timer; the return of focus asks without this
    // check.
    if (GetNode() && GetNode()->ActiveInHierarchy()) RefreshWorldTime();
}

void MapController::OnFocusChanged(bool focused) {
    if (focused) {
        // The device clock ran on while the game was away; the frame steps did not.
        UpdateShownCoolDowns();
        // The cool-downs are brought up to date at once with the present clock, and once more when
        // this refresh ends, as it may correct that clock.
        RefreshWorldTime();
    } else {
        // The system may end a game in the background without further notice, so the state is
        // saved on the way out.
        CheckSaveData(true);
    }
}

void MapController::RefreshWorldTime() {
    // The refresh may move the world clock; it ends frames later, perhaps on another map screen.
    WorldTimeManager::GetInstance().UpdateWorldTime([] {
        // Nothing is captured: this controller may be gone when the refresh ends, so the screen is
        // looked up then.
        if (MapController* map = MapController::Current()) map->UpdateShownCoolDowns();
    });
}

void MapController::UpdateShownCoolDowns() {
    if (ChildMapController* current = GetCurActiveChildMapCtrl()) current->UpdateCoolDownStates();
}

bool MapController::OnQuit() { return CheckSaveData(true); }

// --- the loaded map ---

bool MapController::LoadMapData(std::string& mapId, std::string& childMapId) {
    // Tries the requested map, then the main city, then the configured start map. The two ids are
    // rewritten only when a fallback loads, so LoadMap can tell by comparing them with what was
    // asked for. False means that none of the maps could be loaded.
    MapDataManager& data = MapDataManager::GetInstance();
    if (data.LoadMapData(mapId, childMapId)) return true;
    platform::LogError("无法进入地图:" + mapId);
    Tell("该区域暂时无法进入");
    StaticConfig& config = StaticDataInterface::ConfigInfo();
    const std::pair<std::string, std::string> fallbacks[] = {
        {GameConfig::MAIN_CITY_MAP_ID, GameConfig::MAIN_CITY_CHILD_ID},
        {config.GetString("START_MAP_ID"), config.GetString("START_CHILD_MAP_ID")},
    };
    for (const auto& [fallbackMap, fallbackChild] : fallbacks) {
        // Passes over a start map that is not configured, and the map that has just failed.
        if (fallbackMap.empty() || fallbackMap == mapId) continue;
        if (!data.LoadMapData(fallbackMap, fallbackChild)) continue;
        mapId = fallbackMap;
        childMapId = fallbackChild;
        return true;
    }
    platform::LogError("主城和初始地图都无法加载");
    return false;
}

// This form stores the new position, unlike the load in Start, and so restores no events from the
// last save.
void MapController::LoadMap(const std::string& mapId, const std::string& childMapId) { LoadMap(mapId, childMapId, true); }

void MapController::LoadMap(const std::string& requestedMapId, const std::string& requestedChildMapId, bool storePosition) {
    // Copies, because a fallback may replace either id, and because the parameters can refer to
    // the stored position itself, as they do when Start passes the fields of UserModel.
    std::string mapId = requestedMapId, childMapId = requestedChildMapId;
    // Without a map the stored position, the event queue and the child views are not touched here.
    if (!LoadMapData(mapId, childMapId)) return;
    ResolveChildMapId(childMapId);
    // The saves and the active child map read the stored position: keep it to what is shown,
    // and store it before the load's save.
    if (storePosition || mapId != requestedMapId || childMapId != requestedChildMapId)
        MapDataManager::GetInstance().UpdateMapPos(mapId, childMapId);
    EventExecManager& events = EventExecManager::GetInstance();
    // Comes before anything is queued. The handler captures this, so the manager has to be cleared
    // before the map screen goes, as OnDestroy does.
    events.InitManager([this] { mSavePoints.OnAllEventsFinished(); });
    // At start-up the events that ran at the last save go on, ahead of the arrival's own; they
    // are queued before the load's save so that it keeps them.
    if (!storePosition) SavePoints::RestoreEvents(mapId);
    CheckSaveData(true);
    BuildChildMaps(childMapId);
    // Not before the child maps are built: event items look up their elements in mChildMapCtrls.
    // OnMapLoaded follows, so restored events are started ahead of what entering the child map
    // brings.
    events.StartQueued();
    OnMapLoaded();
}

void MapController::ResolveChildMapId(std::string& childMapId) const {
    const std::vector<ChildMapData>& children = MapDataManager::GetInstance().GetChildMapDatas();
    // An id that is found stays as it is, and so does the id on a map without child maps, where
    // there is nothing to choose from.
    if (children.empty() || std::any_of(children.begin(), children.end(), [&](const ChildMapData& c) { return c.id == childMapId; })) return;
    platform::LogWarning("未找到子地图:" + childMapId + "，显示第一个子地图");
    // A child without an id becomes the empty string, the same key that BuildChildMaps gives it.
    childMapId = children.front().id.value_or("");
}

void MapController::BuildChildMaps(const std::string& childMapId) {
    // This only forgets the controllers. Their views must be gone already, through DestroyMap or
    // DestroyChildMaps, or the old child maps would remain under the root.
    mChildMapCtrls.clear();
    MapDataManager& data = MapDataManager::GetInstance();
    std::shared_ptr<const MapData> mapData = data.GetMapStaticData();
    for (const ChildMapData& child : data.GetChildMapDatas()) {
        const std::string id = child.id.value_or("");
        // Controllers are looked up by id and the first match wins, so a second child with the
        // same id could not be reached.
        if (GetChildMapCtrl(id)) {
            platform::LogWarning("子地图ID重复，保留第一个:" + id);
            continue;
        }
        std::shared_ptr<Node> view = PlayViews::Instantiate(ChildMapController::kTemplate);
        if (!view) view = Node::Create();
        view->SetName("ChildMap_" + id);
        view->localPosition = {0, 0};
        view->scale = {1, 1};
        view->size = mChildMapRoot->size;
        view->Show();
        mChildMapRoot->AddChild(view);
        std::shared_ptr<ChildMapController> controller;
        // The template may bring its own controller; otherwise one is attached. Either way the
        // view's node shares ownership, which keeps the bare pointer stored in mChildMapCtrls
        // valid for as long as the view lives.
        if (auto* own = view->GetBehaviour<ChildMapController>())
            controller = std::static_pointer_cast<ChildMapController>(own->shared_from_this());
        else {
            controller = std::make_shared<ChildMapController>();
            view->AddBehaviour(controller, "ChildMapController");
        }
        // Hidden children are set up too, so that events can find and change elements on a child
        // map that is not shown.
        controller->InitChidMap(mapData, child, this);
        mChildMapCtrls.emplace_back(id, controller.get());
        // The other children stay built but inactive.
        view->SetActive(id == childMapId);
    }
}

void MapController::OnMapLoaded() {
    PlayMapMusic();
    platform::ui::SetLabel(mMapNameText, MapDataManager::GetInstance().GetMapName());
    UpdateEnterMainCityButton();
    // Entering comes last, when music, name and button already belong to the new map.
    if (ChildMapController* current = GetCurActiveChildMapCtrl()) current->OnPlayerEnter();
}

// The first name found is played: the map's own, then that of its look through the sound table,
// then kDefaultBgm.
void MapController::PlayMapMusic() {
    MapDataManager& data = MapDataManager::GetInstance();
    std::string file = data.GetMapBgm().value_or("");
    // A map that names no music plays its look's.
    if (const StaticData::Static_MapLook_t* look = file.empty() ? StaticDataInterface::MapLookInfo().GetLook(data.GetMapId()) : nullptr)
        file = StaticDataInterface::SoundResInfo().GetFileName(look->bgm);
    if (file.empty()) file = kDefaultBgm;
    // The sound table names files without their extension.
    if (!file.ends_with(".mp3")) file += ".mp3";
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayBgMusic(std::string(Config::SOUND_RES_PATH_ROOT) + file, true, 1.0f);
}

// Builds the child maps afresh from the map data already loaded. Events, music and the stored
// position stay as they are, and the player does not enter the child map again. During a move, or
// with no map loaded, it changes nothing and returns false.
bool MapController::RebuildChildMaps() {
    if (mTravel.IsMoving() || !MapDataManager::GetInstance().GetMapStaticData()) return false;
    DestroyChildMaps();
    std::string childMapId = MapDataManager::GetInstance().GetChildMapId();
    ResolveChildMapId(childMapId);
    BuildChildMaps(childMapId);
    UpdateEnterMainCityButton();
    return true;
}

void MapController::DestroyChildMaps() {
    for (const auto& entry : mChildMapCtrls)
        if (Node* view = entry.second->GetNode()) {
            view->Hide();
            view->Destroy();
        }
    // The controllers go with their views, so their pointers must not stay in the list.
    mChildMapCtrls.clear();
}

// Clears away the whole map before another is loaded. The views go before the map data they were
// built from, and LoadMap later sets up the event manager that is emptied here.
void MapController::DestroyMap() {
    if (IEventWidgetHost* widgets = EventExecManager::GetInstance().GetWidgetHost()) widgets->HideBubbleText();
    DestroyChildMaps();
    MapDataManager::GetInstance().ClearMapData();
    EventExecManager::GetInstance().ClearManager();
    // Leaving a map ends its EXIT_CLEAR buffs. OnDestroy does not do this, so closing the screen
    // by itself leaves them in the player record.
    mBuffs.ClearMapBuffs();
}

ChildMapController* MapController::GetChildMapCtrl(const std::string& childMapId) const {
    // A plain search in order; the ids are unique because BuildChildMaps skips repeated ones.
    for (const auto& [id, controller] : mChildMapCtrls)
        if (id == childMapId) return controller;
    return nullptr;
}

// Null after DestroyMap until the next load, or when the current id names no built child map, so
// callers have to test it.
ChildMapController* MapController::GetCurActiveChildMapCtrl() const { return GetChildMapCtrl(MapDataManager::GetInstance().GetChildMapId()); }

bool MapController::IsAllMonsterDead() const {
    ChildMapController* current = GetCurActiveChildMapCtrl();
    // With no child map shown there are no monsters to wait for, so the answer is true;
    // ShowEnterMainCity answers false in the same case.
    return !current || current->ElementMonsterAllDead();
}

bool MapController::ShowEnterMainCity() const {
    ChildMapController* current = GetCurActiveChildMapCtrl();
    return current && current->EnterMainCity();
}

void MapController::UpdateEnterMainCityButton() {
    if (mEnterMainCityButton) mEnterMainCityButton->SetActive(ShowEnterMainCity());
}

// --- saves and recovery ---

void MapController::RefreshPlayerProperty() { RecoverFor(SchedulerManager::GetInstance().FrameTime()); }

// Two waits hold recovery back: a battle stops health, attack and defence, while spending workmen
// stops the workmen. With 2 seconds of battle wait left and no collect wait, only workmen recover.
void MapController::RecoverFor(float dt) {
    // A wait may end slightly below zero, as 0.01 - 0.02 = -0.01, and then stays there; the tests
    // below therefore ask for <= 0.
    if (mLastBattleTime > 0) mLastBattleTime -= dt;
    if (mLastCollectTime > 0) mLastCollectTime -= dt;
    if (mLastBattleTime > 0 && mLastCollectTime > 0) return;
    UserModel& user = UserModel::GetInstance();
    AddPlayerProperty add;
    if (mLastBattleTime <= 0) {
        // Rates are per second, so 5 a second over a frame of 0.02 adds 0.1. The sum is not capped
        // to the maximum here; that is left to the receiver of the message.
        if (user.hp != user.curHp) add.addHp = user.GetPlayerRecoveryHp() * dt;
        if (user.attack != user.curAttack) add.addAttack = user.GetPlayerRecoveryAttack() * dt;
        if (user.defense != user.curDefense) add.addDefense = user.GetPlayerRecoveryDefense() * dt;
    }
    if (mLastCollectTime <= 0 && user.workman != user.curWorkman) add.addWorkman = user.GetPlayerRecoveryWorkman() * dt;
    static const std::string kRoute = Constant::MSG_ADD_PROPERTY_NOTIFY;  // once, not a string every frame
    // Sent even when no field was filled in, for example with the player fully recovered.
    MessageManager::GetInstance().EmitMessage(kRoute, add);
}

// Sets the full wait again, so recovery starts only after a whole interval without another battle.
void MapController::OnPlayerBattle() { mLastBattleTime = GameConfig::RECOVER_IDLE_INTERVAL_TIME; }

void MapController::MessageCallbackHandler(const std::string& route, const MessagePayload&) {
    // The routes handled here are those registered in Start; a new one needs a line in both
    // places.
    if (route == Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY) {
        if (ChildMapController* current = GetCurActiveChildMapCtrl()) current->UpdateElementActiveState();
    } else if (route == Constant::MSG_ENTER_MAIN_CITY_NOTIFY) {
        MoveMap(GameConfig::MAIN_CITY_MAP_ID, GameConfig::MAIN_CITY_CHILD_ID, nullptr);
    } else if (route == Constant::MSG_CUROWRKMAN_REDUCE_NOTIFY) {
        mLastCollectTime = GameConfig::RECOVER_IDLE_INTERVAL_TIME;
    }
}

// --- travel ---

void MapController::MoveChildMap(const std::string& childMapId, bool isSend, Done done) { mTravel.MoveChildMap(childMapId, isSend, std::move(done)); }

void MapController::MoveMap(const std::string& mapId, const std::string& childMapId, Done done) { mTravel.MoveMap(mapId, childMapId, std::move(done)); }

// --- buffs ---

void MapController::AddBuff(const std::string& buffId) { mBuffs.Add(buffId); }

void MapController::RemoveBuff(const std::string& buffId) { mBuffs.Remove(buffId); }

void MapController::LoadBuff() { mBuffs.Load(); }

// --- feedback ---

void MapController::PlayAnimation(Vec2 worldPosition, const std::string& animationResId, int playTimes) {
    mFeedback.PlayAnimation(worldPosition, animationResId, playTimes);
}

void MapController::PlayTouchAnimation() {
    platform::ui::UiRoot* root = platform::ui::UiRoot::Current();
    // Without a UiRoot the touch counts as being at screen position 0, 0.
    PlayAnimation(platform::ui::ScreenToWorld(root ? root->PointerPosition() : Vec2{}), MapFeedback::kTouchClip, 1);
}

void MapController::ClearTouchAnimation() { mFeedback.ClearTouchAnimation(); }

void MapController::PlayGetRewardAnimation(const ElementControllerBase* element, int num, const std::string& resPath) {
    Node* view = element ? element->GetNode() : nullptr;
    // An element that is missing or has no node leaves the effect at the world origin.
    mFeedback.PlayGetRewardAnimation(view ? view->WorldPosition() : Vec2{}, num, resPath);
}

void MapController::ShowTipById(const ElementControllerBase* element, TipType tipType, const std::string& textId, std::function<void()> callback) {
    ShowTipText(element, tipType, GameCommonFunction::GetText(textId), std::move(callback));
}

void MapController::Tell(const std::string& text) { ShowTipText(nullptr, TipType::COMMON_TIP, text, nullptr); }

// Records the tip and shows it in the way its type asks for. Bubbles and common tips run the
// callback at once, without waiting until the text is gone; a pop-up hands it on, to run when the
// player confirms. The callback may be empty.
void MapController::ShowTipText(const ElementControllerBase* element, TipType tipType, const std::string& text, std::function<void()> callback) {
    mRecentTips.emplace_back(tipType, text);
    // Drops the oldest entry, so the history holds at most kTipHistory tips, the newest last.
    if (mRecentTips.size() > kTipHistory) mRecentTips.pop_front();
    switch (tipType) {
        case TipType::BUBBLE_TIP: {
            Node* view = element ? element->GetNode() : nullptr;
            // A bubble without an element is placed at the world origin.
            Vec2 at = view ? view->WorldPosition() : Vec2{};
            if (IEventWidgetHost* widgets = EventExecManager::GetInstance().GetWidgetHost())
                widgets->ShowBubbleText(at.x, at.y, text, kBubbleFontSize);
            else
                platform::LogInfo("bubble: " + text);
            if (callback) callback();
            return;
        }
        case TipType::COMMON_TIP:
            IMapDialogPresenter::Tip(text);
            if (callback) callback();
            return;
        case TipType::COMMON_POP_TIP:
            // The callback is moved away here, so it must not be used after this call.
            IMapDialogPresenter::Pop(text, std::move(callback));
            return;
        default:
            // Nothing is shown; the caller still goes on, so a waiting event is never stuck.
            platform::LogError("提示类型错误");
            if (callback) callback();
    }
}

void MapController::PlayHurt() {
    if (!mHurtObject) return;
    mHurtObject->Show();
    // The sequence can outlast the map screen, so it holds the node weakly and does nothing once
    // the node is gone.
    std::weak_ptr<Node> weak = mHurtObject->Shared();
    auto sequence = tween::MakeSequence();
    sequence->AppendInterval(kHurtTime);
    sequence->AppendCallback([weak] {
        if (auto node = weak.lock()) node->Hide();
    });
}

// --- what event items ask of the map ---

ElementControllerBase* MapController::FindElement(const EventElementRef& element) const {
    // The named child map is tried first and then the others in order, so a reference whose child
    // id is empty or does not fit still finds its element. Where several child maps share an
    // element id, the named one wins, then the first built. Null means an unset reference or no
    // match.
    if (!element.IsSet()) return nullptr;
    if (ChildMapController* child = GetChildMapCtrl(element.childMapId))
        if (ElementControllerBase* found = child->GetElement(element.elementId)) return found;
    for (const auto& entry : mChildMapCtrls)
        if (ElementControllerBase* found = entry.second->GetElement(element.elementId)) return found;
    return nullptr;
}

void MapController::ShowTip(const EventElementRef& element, TipType tipType, const std::string& text, Done done) {
    // An element that is not found does not stop the tip, so done still reaches ShowTipText and
    // the event can go on.
    ShowTipText(FindElement(element), tipType, text, std::move(done));
}

void MapController::PlayEffect(const EventElementRef& element, PositionType positionType, const std::string& resId) {
    // The map view's own position serves for the other position types and for an element that
    // cannot be found.
    Vec2 at = mView ? mView->WorldPosition() : Vec2{};
    if (positionType == PositionType::ELEMENT)
        if (ElementControllerBase* found = FindElement(element); found && found->GetNode()) at = found->GetNode()->WorldPosition();
    PlayAnimation(at, resId, 1);
}

void MapController::UpgradeElement(const std::string& buildingId) { IMapDialogPresenter::OpenUpgrade(buildingId); }

void MapController::ResetChildMap(const std::string& childMapId) {
    // Takes the id literally: unlike ChangeElementPosition it does not fall back to the current
    // child map, and an unknown id resets nothing.
    for (const auto& [id, child] : mChildMapCtrls)
        if (id == childMapId) child->RestAllElement();
}

void MapController::SetCoolDown(const EventElementRef& element, int64_t cdSeconds) {
    // An element that cannot be found is passed over without a message; ResetElement does the
    // same.
    if (ElementControllerBase* found = FindElement(element)) found->SetCoolDown(cdSeconds);
}

void MapController::ResetElement(const EventElementRef& element) {
    if (ElementControllerBase* found = FindElement(element)) found->ResetElement();
}

// element serves here only to name the child map, and elementId says what moves. If that child map
// is not built, the request goes to the current one; with neither, nothing happens.
void MapController::ChangeElementPosition(const EventElementRef& element, const std::string& elementId, const MapVector2& position) {
    ChildMapController* child = GetChildMapCtrl(element.childMapId);
    if (!child) child = GetCurActiveChildMapCtrl();
    if (!child) return;
    EventItemChangePosition change;
    change.elementID = elementId;
    change.position = position;
    child->ChangeElementPosition(change);
}

// --- automation ---

void MapController::FillAutomationState(platform::Json& state) const {
    MapDataManager& data = MapDataManager::GetInstance();
    state["map"] = data.GetMapId();
    state["child_map"] = data.GetChildMapId();
    state["map_name"] = platform::ui::LabelText(mMapNameText);
    platform::Json children = platform::Json::array();
    for (const auto& [id, child] : mChildMapCtrls) {
        // Hidden child maps are listed as well, with shown telling them apart.
        const ChildMapData& childData = child->GetChildMapData();
        children.push_back({{"id", id}, {"position", {childData.position.x, childData.position.y}}, {"shown", child->GetNode()->ActiveSelf()}});
    }
    state["child_maps"] = std::move(children);
    // Stays null when there is no current child map, which a reader can tell from an object with
    // contents.
    platform::Json shown = nullptr;
    if (ChildMapController* current = GetCurActiveChildMapCtrl()) {
        shown = platform::Json::object();
        current->FillAutomationState(shown);
    }
    state["shown"] = std::move(shown);
    state["tap_mask"] = mTapMask && mTapMask->ActiveSelf();
    mTravel.FillAutomationState(state);
    // Without a curtain the three values are false, the same as for a curtain that is hidden, open
    // and at rest.
    state["curtain"] = {{"shown", mLoadingWidgetCtrl && mLoadingWidgetCtrl->GetNode()->ActiveSelf()},
                        {"closed", mLoadingWidgetCtrl && mLoadingWidgetCtrl->IsClosed()},
                        {"moving", mLoadingWidgetCtrl && mLoadingWidgetCtrl->IsMoving()}};
    state["enter_main_city"] = mEnterMainCityButton && mEnterMainCityButton->ActiveSelf();
    state["hurt"] = mHurtObject && mHurtObject->ActiveSelf();
    // The helpers write their own keys into this same object, such as buffs, so a key added here
    // must differ from theirs.
    mBuffs.FillAutomationState(state);
    platform::Json tips = platform::Json::array();
    for (const auto& [type, text] : mRecentTips) tips.push_back({{"type", std::string(EnumName(type))}, {"text", text}});
    state["tips"] = std::move(tips);
    mSavePoints.FillAutomationState(state);
    // Both waits are the seconds still to go, not points in time; zero or less means that recovery
    // runs.
    state["last_battle_time"] = mLastBattleTime;
    state["last_collect_time"] = mLastCollectTime;
    mFeedback.FillAutomationState(state);
}
