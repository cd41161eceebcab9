/*
 * Turns short builder calls into event XML, reads that text back into records and hands their
 * items to the shared event queue, so a test states an event the way a map file does. The fake
 * hosts note requests as lines of text, and a request that carries a callback either ends at once
 * or waits until the test finishes it. EventEnvironment joins the parts: scheduler, map, hosts,
 * then queue, with the queue and hosts taken down again at the end. The managers are process-wide
 * singletons, so only one environment may be alive at a time.
 */
#pragma once
// Shared by the event tests: events written in the map file format and read by the map reader,
// a map host and a widget host that record what items ask of them, and a queue that is
// initialised for each test with both hosts registered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../map/MapTestSupport.h"
#include "events/EventExecManager.h"
#include "events/EventExecutor.h"
#include "events/IEventMapHost.h"
#include "events/IEventWidgetHost.h"
#include "map/BinarySerializeOpt.h"
#include "shell/SchedulerManager.h"

namespace eventtest {

// One item in the map file's form; body holds its fields after type and uniqueId.
inline std::string Item(const std::string& record, const std::string& type, const std::string& uniqueId, const std::string& body = "") {
    // The strings go in unescaped, which lets body carry nested elements; plain text holding < or
    // & must arrive already escaped. record and type must name the same kind of item, as
    // EventItemTag and TAG do.
    return "<EventItemBase xsi:type=\"" + record + "\"><type>" + type + "</type><uniqueId>" + uniqueId + "</uniqueId>" + body +
           "</EventItemBase>";
}
inline std::string Talk(const std::string& uniqueId, const std::string& text) {
    return Item("EventItemTalkText", "TALK_TEXT", uniqueId, "<name>n</name><text>" + text + "</text><isSpecialTalk>false</isSpecialTalk>");
}
inline std::string Tag(const std::string& uniqueId, const std::string& tag) {
    return Item("EventItemTag", "TAG", uniqueId, "<tag>" + tag + "</tag>");
}
// The target is named by the tag text given to Tag, not by that item's uniqueId.
inline std::string Goto(const std::string& uniqueId, const std::string& tag) {
    return Item("EventItemGotoTag", "GOTO_TAG", uniqueId, "<tag>" + tag + "</tag>");
}
inline std::string Exec(const std::string& uniqueId, const std::string& eventId) {
    return Item("EventItemExecEvent", "EXEC_EVENT", uniqueId, "<eventId>" + eventId + "</eventId>");
}
inline std::string Delay(const std::string& uniqueId, const std::string& seconds) {
    return Item("EventItemDelayTime", "DELAY_TIME", uniqueId, "<delayTime>" + seconds + "</delayTime>");
}
// AddParameter("p", 3, 5) writes key 3, INCREASE and the constant 5. A negative amount keeps its
// minus sign and is still written as INCREASE.
inline std::string AddParameter(const std::string& uniqueId, int key, int amount) {
    return Item("EventItemOperationParameter", "OPERATION_PARAMETER", uniqueId,
                "<key>" + std::to_string(key) + "</key><operatorType>INCREASE</operatorType><opertorNumber><operatorNumberType>CONSANT"
                "</operatorNumberType><constantNumber>" + std::to_string(amount) + "</constantNumber></opertorNumber>");
}
inline std::string SetSwitch(const std::string& uniqueId, int key, bool value) {
    return Item("EventItemOperationSwitch", "OPERATION_SWITCH", uniqueId,
                "<key>" + std::to_string(key) + "</key><value>" + (value ? "true" : "false") + "</value>");
}
inline std::string CurEnd(const std::string& uniqueId) { return Item("EventItemCurEventEnd", "CUR_EVENT_END", uniqueId); }
inline std::string AllEnd(const std::string& uniqueId) { return Item("EventItemAllEventEnd", "ALL_EVENT_END", uniqueId); }
// A condition on map parameter key compared with a constant (judge: GT, LT, E, ...).
inline std::string ParameterCondition(int key, const std::string& judge, int value) {
    // The result is one complete list entry, so several can be joined into the conditionParameters
    // of Branch. With (3, "GT", 5), parameter 3 stands on the left and the constant 5 on the
    // right.
    return "<OperatorNumberCondition><leftNumber><operatorNumberType>PARAMETER</operatorNumberType><parameterKey>" + std::to_string(key) +
           "</parameterKey></leftNumber><judgeType>" + judge + "</judgeType><rightNumber><operatorNumberType>CONSANT"
           "</operatorNumberType><constantNumber>" + std::to_string(value) + "</constantNumber></rightNumber></OperatorNumberCondition>";
}
// Each arm takes items joined end to end. Without whenFalse, an empty eventsFalse element is still
// written.
inline std::string Branch(const std::string& uniqueId, const std::string& conditionParameters, const std::string& whenTrue,
                          const std::string& whenFalse = "") {
    return Item("EventItemConditionBranch", "CONDITION_BRANCH", uniqueId,
                "<condition><parameters>" + conditionParameters + "</parameters></condition><eventsTrue>" + whenTrue + "</eventsTrue><eventsFalse>" +
                    whenFalse + "</eventsFalse>");
}
// An option has no type or uniqueId, so it does not go through Item.
inline std::string Option(const std::string& key, const std::string& items) {
    return "<OptionItem><optionKey>" + key + "</optionKey><events>" + items + "</events></OptionItem>";
}

// An event record read from its file form; the items go between <events> and </events>.
inline std::shared_ptr<const EventData> ReadEvent(const std::string& id, const std::string& items) {
    // The root declares the xsi prefix that Item uses in xsi:type; without it the prefix would be
    // unbound. The trigger is fixed to CLICKED and has no part in Run, which queues the items
    // directly.
    std::string xml = "<?xml version=\"1.0\"?><EventData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><id>" + id +
                      "</id><eventTriggerType>CLICKED</eventTriggerType><events>" + items + "</events></EventData>";
    auto record = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(xml);
    // A failed read comes back as null, which Run and AddCommonEvent turn into a test failure.
    if (!record) return nullptr;
    return std::make_shared<const EventData>(std::move(*record));
}

// Child map moves and COMMON_POP_TIP tips wait in pending until FinishOne; map moves and other
// tips finish inside the call. The remaining requests have no callback and are only noted.
class FakeMapHost : public IEventMapHost {
public:
    void MoveChildMap(const std::string& childMapId, bool isSend, Done done) override {
        calls.push_back("MoveChildMap " + childMapId + (isSend ? " send" : ""));
        pending.push_back(std::move(done));
    }
    // Nothing goes into pending here, so a test needs no FinishOne after a map move.
    void MoveMap(const std::string& mapId, const std::string& childMapId, Done done) override {
        calls.push_back("MoveMap " + mapId + " " + childMapId);
        // As the map controller does: the event ends first, then the queue is cleared.
        done();
        EventExecManager::GetInstance().ClearManager();
    }
    void ShowTip(const EventElementRef& element, TipType tipType, const std::string& text, Done done) override {
        calls.push_back("ShowTip " + element.elementId + " " + std::string(EnumName(tipType)) + " " + text);
        if (tipType == TipType::COMMON_POP_TIP)
            pending.push_back(std::move(done));
        else
            done();
    }
    void PlayEffect(const EventElementRef& element, PositionType positionType, const std::string& resId) override {
        calls.push_back("PlayEffect " + element.elementId + " " + std::string(EnumName(positionType)) + " " + resId);
    }
    void AddBuff(const std::string& buffId) override { calls.push_back("AddBuff " + buffId); }
    void RemoveBuff(const std::string& buffId) override { calls.push_back("RemoveBuff " + buffId); }
    void UpgradeElement(const std::string& buildingId) override { calls.push_back("UpgradeElement " + buildingId); }
    void ResetChildMap(const std::string& childMapId) override { calls.push_back("ResetChildMap " + childMapId); }
    void SetCoolDown(const EventElementRef& element, int64_t cdSeconds) override {
        calls.push_back("SetCoolDown " + element.elementId + " " + std::to_string(cdSeconds));
    }
    void ResetElement(const EventElementRef& element) override { calls.push_back("ResetElement " + element.elementId); }
    void ChangeElementPosition(const EventElementRef& element, const std::string& elementId, const MapVector2& position) override {
        calls.push_back("ChangeElementPosition " + element.elementId + " " + elementId + " " + std::to_string(position.x) + "," +
                        std::to_string(position.y));
    }

    // Finishes the oldest waiting operation.
    void FinishOne() {
        // The callback leaves the list before it runs, because it may start the next item, which
        // can add to pending and move the vector's storage. Call this only while pending holds an
        // entry.
        Done done = std::move(pending.front());
        pending.erase(pending.begin());
        done();
    }

    std::vector<std::string> calls;
    std::vector<Done> pending;
};

// Records each request; with autoAnswer the talk and narration panels are tapped away at once.
class FakeWidgetHost : public IEventWidgetHost {
public:
    void ShowTalk(const std::string&, const std::string& content, bool, Done done) override {
        shown.push_back(content);
        // Stored before the check below, since Answer takes the callback from this slot. Talk and
        // narration share the one slot.
        talkDone = std::move(done);
        if (autoAnswer) Answer();
    }
    void ShowSelectBranch(const std::string& title, const std::string&, const std::vector<OptionItem>& options, IEventWidgetHost::Answer answer) override {
        shown.push_back("select " + title);
        // The list is copied because Pick later hands out a pointer into it, after the caller's
        // reference may be gone. autoAnswer does not apply to choices; the test has to call Pick.
        this->options = options;
        choice = std::move(answer);
    }
    void ShowCommitPropBranch(const std::vector<OptionItem>& options, IEventWidgetHost::Answer answer) override {
        shown.push_back("commit");
        this->options = options;
        choice = std::move(answer);
    }
    void ShowAsideText(const std::string& content, Done done) override {
        shown.push_back("aside " + content);
        talkDone = std::move(done);
        if (autoAnswer) Answer();
    }
    void ShowBubbleText(float, float, const std::string& content, int) override { shown.push_back("bubble " + content); }
    void HideBubbleText() override {}

    void Answer() {
        // The slot is emptied before the call because done may open the next panel at once and
        // store a new callback there. Clearing it afterwards would lose that one.
        Done done = std::move(talkDone);
        talkDone = nullptr;
        done();
    }
    // An index past the end answers with null, so Pick(2) on two options reports no choice. The
    // type is qualified because the method Answer hides its name in this class.
    void Pick(size_t index) {
        IEventWidgetHost::Answer answer = std::move(choice);
        choice = nullptr;
        answer(index < options.size() ? &options[index] : nullptr);
    }

    // Set to false to keep a panel open and end it with Answer.
    bool autoAnswer = true;
    std::vector<std::string> shown;
    Done talkDone;
    IEventWidgetHost::Answer choice;
    std::vector<OptionItem> options;
};

// A map environment with an initialised queue, both fake hosts and a fresh scheduler.
class EventEnvironment : public maptest::MapEnvironment {
public:
    // content needs the base's dir, and LoadMap needs content, so the map is written only once
    // both exist.
    explicit EventEnvironment(const std::string& tag) : maptest::MapEnvironment(tag), content(dir) {
        SchedulerManager::GetInstance().Init();
        LoadMap();
        EventExecManager& events = EventExecManager::GetInstance();
        events.SetMapHost(&map);
        events.SetWidgetHost(&widgets);
        events.InitManager([this] { ++allFinished; });
    }
    ~EventEnvironment() {
        EventExecManager& events = EventExecManager::GetInstance();
        // The queue is cleared while the hosts still exist, then the host pointers are dropped,
        // because the singletons outlive these members and the callback that captures this.
        events.ClearManager();
        events.SetMapHost(nullptr);
        events.SetWidgetHost(nullptr);
        SchedulerManager::GetInstance().DeInit();
    }

    // Queues the event read from items, owned by element "owner" of child map "1".
    void Run(const std::string& id, const std::string& items, EventElementRef owner = {"1", "owner"}) {
        auto event = ReadEvent(id, items);
        ASSERT_TRUE(event) << items;
        // AddEvent gets a list inside the record, so the record is kept for as long as the
        // environment lives.
        held.push_back(event);
        EventExecManager::GetInstance().AddEvent(id, event->events, owner);
    }
    // Loads map "m" (one child map "1") whose own events are mapEvents (id, items).
    void LoadMap(const std::vector<std::pair<std::string, std::string>>& mapEvents = {}) {
        MapData map = maptest::MakeMap("m");
        // The list has to exist before push_back; with no mapEvents it stays empty.
        map.eventDataList.emplace();
        for (const auto& [id, items] : mapEvents) map.eventDataList->push_back(*ReadEvent(id, items));
        content.WriteMap(map);
        ASSERT_TRUE(MapDataManager::GetInstance().LoadMapData("m", "1"));
    }
    void AddCommonEvent(const std::string& id, const std::string& items) {
        auto event = ReadEvent(id, items);
        ASSERT_TRUE(event);
        // This bypasses the files and replaces an event already stored under the id.
        MapDataManager::GetInstance().GetMapGlobalData().commonEventData[id] = event;
    }
    // Time comes from the argument, so a test can pass a Delay without really waiting.
    void Step(float seconds) { SchedulerManager::GetInstance().Update(seconds); }
    float Parameter(int key) { return MapDataManager::GetInstance().GetGlobalParemeterValue(key, false); }

    maptest::ContentTree content;
    FakeMapHost map;
    FakeWidgetHost widgets;
    int allFinished = 0;
    std::vector<std::shared_ptr<const EventData>> held;
};

}  // namespace eventtest
