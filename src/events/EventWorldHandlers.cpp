// World items: the owning element and its child map, effects, buffs, building upgrades, resets
// and analytics.
#include "events/EventExecutor.h"
#include "events/EventItemHandlers.h"
#include "events/IEventMapHost.h"
#include "services/DataAnalyticsManager.h"

namespace {

// Bound to RESET_MAP, which therefore has no effect. It must still call Continue(), or the walk
// would stay at the item.
void Nothing(EventItemRun& run) { run.Continue(); }

void SetCoolDown(EventItemRun& run) {
    IEventMapHost* host = run.MapHost("设置冷却");
    // The host is tested first, so without a map only that error is logged and the owner is not
    // asked for. Continue() runs in either case, so a failed item does not hold up the event.
    if (host && run.RequireElement()) host->SetCoolDown(run.Executor().Element(), run.As<EventItemSetCoolDown>().cd);
    run.Continue();
}

void ResetElement(EventItemRun& run) {
    IEventMapHost* host = run.MapHost("重置元素");
    if (host && run.RequireElement()) host->ResetElement(run.Executor().Element());
    run.Continue();
}

void ChangeElementPosition(EventItemRun& run) {
    const auto& item = run.As<EventItemChangePosition>();
    IEventMapHost* host = run.MapHost("移动元素");
    // The owning element is passed along with elementID, which names the element to move; the two
    // may differ. Without an owner nothing moves.
    if (host && run.RequireElement()) host->ChangeElementPosition(run.Executor().Element(), MapText(item.elementID), item.position);
    run.Continue();
}

void PlayEffect(EventItemRun& run) {
    const auto& item = run.As<EventItemPlayEffect>();
    bool atElement = item.positionType == PositionType::ELEMENT;
    // CENTER needs no owner, so RequireElement is asked only for ELEMENT; asking it for both would
    // log an error and drop centre effects of events without an element. Another position type
    // plays nothing and logs nothing, since the host is not even looked up.
    if (atElement || item.positionType == PositionType::CENTER) {
        IEventMapHost* host = run.MapHost("播放特效");
        if (host && (!atElement || run.RequireElement()))
            host->PlayEffect(run.Executor().Element(), item.positionType, MapText(item.resId));
    }
    run.Continue();
}

void Upgrade(EventItemRun& run) {
    if (IEventMapHost* host = run.MapHost("打开建筑升级")) host->UpgradeElement(MapText(run.As<EventItemUpgrade>().upgradeId));
    run.Continue();
}

void ResetChildMap(EventItemRun& run) {
    if (IEventMapHost* host = run.MapHost("重置子地图")) host->ResetChildMap(MapText(run.As<EventItemReSetChildMap>().childMapId));
    run.Continue();
}

// Buffs are not tied to an element, so the host is the only condition and an event without an
// owner can add one.
void AddBuff(EventItemRun& run) {
    if (IEventMapHost* host = run.MapHost("添加增益")) host->AddBuff(MapText(run.As<EventItemAddBuff>().buffId));
    run.Continue();
}

void RemoveBuff(EventItemRun& run) {
    if (IEventMapHost* host = run.MapHost("移除增益")) host->RemoveBuff(MapText(run.As<EventItemRemoveBuff>().buffId));
    run.Continue();
}

// The id sent is the running event's, not the item's own eventId field.
void BehaviorData(EventItemRun& run) {
    DataAnalyticsManager::GetInstance().OnEvent("GAME_BEHAVIOR_DATA", run.Executor().EventId());
    run.Continue();
}

}  // namespace

// A type's slot and the record its handler names in As must agree, since the cast itself checks
// nothing. A new handler in this file takes effect only once it is entered here.
void EventItemHandlers::RegisterWorld(Table& table) {
    table[static_cast<size_t>(EventType::SET_COOL_DOWN)] = &SetCoolDown;
    table[static_cast<size_t>(EventType::RESET_ELEMENT)] = &ResetElement;
    table[static_cast<size_t>(EventType::CHANGE_ELEMENG_POSITION)] = &ChangeElementPosition;
    table[static_cast<size_t>(EventType::PLAY_EFFECT)] = &PlayEffect;
    table[static_cast<size_t>(EventType::UPGRADE)] = &Upgrade;
    table[static_cast<size_t>(EventType::RESET_MAP)] = &Nothing;
    table[static_cast<size_t>(EventType::RESET_CHILD_MAP)] = &ResetChildMap;
    table[static_cast<size_t>(EventType::ADD_BUFF)] = &AddBuff;
    table[static_cast<size_t>(EventType::REMOVE_BUFF)] = &RemoveBuff;
    table[static_cast<size_t>(EventType::BEHAVIOR_DATA)] = &BehaviorData;
}
