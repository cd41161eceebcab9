/*
 * Models a script as a tree of records. An EventData holds a list of steps, and branching steps
 * hold further lists, directly or through OptionItem and JudgeItem, whose steps may branch again.
 * Each step kind adds its operands to EventItemBase and has an XmlFields overload that offers them
 * to a visitor by name, base fields first. A step's kind shows twice, in its type field and in its
 * C++ class, and the two have to agree; EventItemTypeMatches is the check for that.
 */
#pragma once
// Scripted events: an event is a trigger, a condition and a list of steps (event items). Steps
// are a polymorphic family stored with xsi:type; the executor dispatches on the step's type.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/Condition.h"
#include "map/XmlRecord.h"

// Declared ahead of its definition because steps contain lists of steps, and shared_ptr accepts a
// type that is still incomplete. A list can be absent, empty or hold null entries, so code that
// walks one has to test the optional and each pointer, as ForEachEventItem does.
struct EventItemBase;
using EventItemList = std::optional<std::vector<std::shared_ptr<EventItemBase>>>;

// No derived step sets type for itself. A newly made EventItemShowTip has type NONE, for which
// EventItemRecordName gives the empty text, so the creator must assign the matching type.
struct EventItemBase {
    static constexpr std::string_view kXmlName = "EventItemBase";
    // A virtual member is what makes the dynamic_cast tests in ForEachNestedList possible.
    virtual ~EventItemBase() = default;
    EventType type = EventType::NONE;
    std::optional<std::string> uniqueId;
};
// Only V is deduced, so this overload also accepts every derived step. A new step kind without an
// overload of its own still compiles, but lands here or at its nearest parent, and its own fields
// are left out without an error.
template <typename V>
void XmlFields(V& v, EventItemBase& r) {
    v.Value("type", r.type);
    v.Value("uniqueId", r.uniqueId);
}

// Lists hold base pointers, so the concrete record must be found from a name in one direction and
// from the object in the other. A new step kind has to be known to both lookups.
template <>
struct XmlPolymorphic<EventItemBase> {
    static const XmlPolyEntry<EventItemBase>* ByName(std::string_view typeName);
    static const XmlPolyEntry<EventItemBase>* ByRecord(const EventItemBase& record);
};

// The record name (xsi:type) that a step of this type must have; empty for NONE and unknown.
std::string_view EventItemRecordName(EventType type);
// Whether the step's record is the one its type asks for.
bool EventItemTypeMatches(const EventItemBase& item);

// One choice of a select, prop-commit or small-game step.
struct OptionItem {
    static constexpr std::string_view kXmlName = "OptionItem";
    std::optional<std::string> optionKey;
    // ForEachNestedList labels this list by the option's position, not by optionKey: o0 for the
    // first option, o1 for the second. Inserting an option at the front shifts the labels of all
    // those behind it.
    EventItemList events;
};
template <typename V>
void XmlFields(V& v, OptionItem& r) {
    v.Value("optionKey", r.optionKey);
    v.List("events", r.events);
}

// One arm of a multi-way branch: its steps run when its comparison is the first that holds.
struct JudgeItem {
    static constexpr std::string_view kXmlName = "JudgeItem";
    std::optional<OperatorNumberCondition> parameters;
    // Labelled j0, j1 and so on by position, so moving an arm changes its label as well as the
    // order in which the comparisons are tried.
    EventItemList events;
};
template <typename V>
void XmlFields(V& v, JudgeItem& r) {
    v.Record("parameters", r.parameters);
    v.List("events", r.events);
}

// Either side may be absent. ForEachNestedList then passes over it, and visits a side that is
// present as t or f, even when that list is empty.
struct EventItemConditionBranch : EventItemBase {
    std::optional<Condition> condition;
    EventItemList eventsTrue;
    EventItemList eventsFalse;
};
// The static_cast leads to the base overload; with r unchanged, overload resolution would choose
// this function again and the call would never end.
template <typename V>
void XmlFields(V& v, EventItemConditionBranch& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Record("condition", r.condition);
    v.List("eventsTrue", r.eventsTrue);
    v.List("eventsFalse", r.eventsFalse);
}

struct EventItemSelectBranch : EventItemBase {
    std::optional<std::string> title;
    std::optional<std::string> text;
    // The lists inside these options are reached by name in ForEachNestedList. A new step kind
    // that holds nested lists needs a case there too, or the walks pass over everything below it.
    std::optional<std::vector<OptionItem>> options;
};
template <typename V>
void XmlFields(V& v, EventItemSelectBranch& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("title", r.title);
    v.Value("text", r.text);
    v.List("options", r.options);
}

struct EventItemCommitPropBranch : EventItemBase {
    std::optional<std::vector<OptionItem>> options;
};
template <typename V>
void XmlFields(V& v, EventItemCommitPropBranch& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.List("options", r.options);
}

struct EventItemOperationParameter : EventItemBase {
    int32_t key = 0;
    OperatorType operatorType = OperatorType::NONE;
    std::optional<OperatorNumber> opertorNumber;
};
template <typename V>
void XmlFields(V& v, EventItemOperationParameter& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("key", r.key);
    v.Value("operatorType", r.operatorType);
    // Stored as opertorNumber, whereas EventItemOperationProp and EventItemOperationPlayerProperty
    // store their operand as operatorNumber. The strings are part of the format and must stay
    // different.
    v.Record("opertorNumber", r.opertorNumber);
}

// Inherits the operands of EventItemOperationParameter, so a dynamic_cast to that class succeeds
// on this step too. Code that must tell them apart has to test this class first or go by type.
struct EventItemOperationGlobalParameter : EventItemOperationParameter {};
// Passes through two parents, so the visitor sees type, uniqueId, key, operatorType and then
// opertorNumber.
template <typename V>
void XmlFields(V& v, EventItemOperationGlobalParameter& r) {
    XmlFields(v, static_cast<EventItemOperationParameter&>(r));
}

struct EventItemOperationSwitch : EventItemBase {
    int32_t key = 0;
    bool value = false;
};
template <typename V>
void XmlFields(V& v, EventItemOperationSwitch& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("key", r.key);
    v.Value("value", r.value);
}

// Adds no field of its own: the same key and value pair is told apart from a plain
// EventItemOperationSwitch only by type or by the exact class, and a cast to the parent matches
// both.
struct EventItemOperationGlobalSwitch : EventItemOperationSwitch {};
template <typename V>
void XmlFields(V& v, EventItemOperationGlobalSwitch& r) {
    XmlFields(v, static_cast<EventItemOperationSwitch&>(r));
}

struct EventItemMoveChildMap : EventItemBase {
    std::optional<std::string> childMapId;
    bool delivery = false;
};
template <typename V>
void XmlFields(V& v, EventItemMoveChildMap& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("childMapId", r.childMapId);
    v.Value("delivery", r.delivery);
}

struct EventItemMoveMap : EventItemBase {
    std::optional<std::string> mapId;
    std::optional<std::string> childMapId;
};
template <typename V>
void XmlFields(V& v, EventItemMoveMap& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("mapId", r.mapId);
    v.Value("childMapId", r.childMapId);
}

struct EventItemOperationProp : EventItemBase {
    std::optional<std::string> porpId;
    OperatorType operatorType = OperatorType::NONE;
    std::optional<OperatorNumber> operatorNumber;
};
template <typename V>
void XmlFields(V& v, EventItemOperationProp& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    // The stored name here is porpId, while the element records use propId; the two strings cannot
    // be exchanged without changing the format.
    v.Value("porpId", r.porpId);
    v.Value("operatorType", r.operatorType);
    v.Record("operatorNumber", r.operatorNumber);
}

struct EventItemOperationPlayerProperty : EventItemBase {
    PlayerPropertyType playerPropertyType = PlayerPropertyType::NONE;
    OperatorType operatorType = OperatorType::NONE;
    std::optional<OperatorNumber> operatorNumber;
};
template <typename V>
void XmlFields(V& v, EventItemOperationPlayerProperty& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("playerPropertyType", r.playerPropertyType);
    v.Value("operatorType", r.operatorType);
    v.Record("operatorNumber", r.operatorNumber);
}

struct EventItemSetCoolDown : EventItemBase {
    // A whole number, so a fractional cool-down cannot be held here, unlike delayTime in
    // EventItemDelayTime, which can be 0.5.
    int32_t cd = 0;
};
template <typename V>
void XmlFields(V& v, EventItemSetCoolDown& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("cd", r.cd);
}

struct EventItemTag : EventItemBase {
    std::optional<std::string> tag;
};
template <typename V>
void XmlFields(V& v, EventItemTag& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("tag", r.tag);
}

// Shares the tag member with the EventItemTag it derives from. A search for tags by dynamic_cast
// to EventItemTag therefore also finds the goto steps, and has to exclude them by type or by a
// test for this class.
struct EventItemGotoTag : EventItemTag {};
template <typename V>
void XmlFields(V& v, EventItemGotoTag& r) {
    XmlFields(v, static_cast<EventItemTag&>(r));
}

struct EventItemShowTip : EventItemBase {
    TipType tipType = TipType::NONE;
    std::optional<std::string> text;
};
template <typename V>
void XmlFields(V& v, EventItemShowTip& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("tipType", r.tipType);
    v.Value("text", r.text);
}

struct EventItemTalkText : EventItemBase {
    std::optional<std::string> name;
    std::optional<std::string> text;
    bool isSpecialTalk = false;
};
template <typename V>
void XmlFields(V& v, EventItemTalkText& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("name", r.name);
    v.Value("text", r.text);
    v.Value("isSpecialTalk", r.isSpecialTalk);
}

struct EventItemDelayTime : EventItemBase {
    float delayTime = 0;
};
template <typename V>
void XmlFields(V& v, EventItemDelayTime& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("delayTime", r.delayTime);
}

struct EventItemOperationBGM : EventItemBase {
    std::optional<std::string> resId;
};
template <typename V>
void XmlFields(V& v, EventItemOperationBGM& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("resId", r.resId);
}

// Has the same single field as EventItemOperationBGM but no relation to it beyond the base, so a
// cast to one fails on the other.
struct EventItemPlaySound : EventItemBase {
    std::optional<std::string> resId;
};
template <typename V>
void XmlFields(V& v, EventItemPlaySound& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("resId", r.resId);
}

struct EventItemExecEvent : EventItemBase {
    std::optional<std::string> eventId;
};
template <typename V>
void XmlFields(V& v, EventItemExecEvent& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("eventId", r.eventId);
}

struct EventItemNotes : EventItemBase {
    std::optional<std::string> text;
};
template <typename V>
void XmlFields(V& v, EventItemNotes& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("text", r.text);
}

// Carries no operands; the type and the class are its whole content. The overload below only
// forwards the base fields and is the place to add a field if the step ever gets one.
struct EventItemCurEventEnd : EventItemBase {};
template <typename V>
void XmlFields(V& v, EventItemCurEventEnd& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
}

struct EventItemAllEventEnd : EventItemBase {};
template <typename V>
void XmlFields(V& v, EventItemAllEventEnd& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
}

struct EventItemPlayEffect : EventItemBase {
    PositionType positionType = PositionType::NONE;
    std::optional<std::string> resId;
};
template <typename V>
void XmlFields(V& v, EventItemPlayEffect& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("positionType", r.positionType);
    v.Value("resId", r.resId);
}

struct EventItemSmallGame : EventItemBase {
    std::optional<std::string> smallGameId;
    // Uses the same OptionItem lists as the select and prop-commit steps, so its nested lists also
    // get the labels o0, o1 and so on.
    std::optional<std::vector<OptionItem>> options;
};
template <typename V>
void XmlFields(V& v, EventItemSmallGame& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("smallGameId", r.smallGameId);
    v.List("options", r.options);
}

struct EventItemUpgrade : EventItemBase {
    std::optional<std::string> upgradeId;
};
template <typename V>
void XmlFields(V& v, EventItemUpgrade& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("upgradeId", r.upgradeId);
}

struct EventItemReSetMap : EventItemBase {
    std::optional<std::string> mapId;
};
template <typename V>
void XmlFields(V& v, EventItemReSetMap& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("mapId", r.mapId);
}

struct EventItemReSetChildMap : EventItemBase {
    std::optional<std::string> childMapId;
};
template <typename V>
void XmlFields(V& v, EventItemReSetChildMap& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("childMapId", r.childMapId);
}

// Unlike the two reset steps above, it holds no id, so the step alone does not say which element
// is meant.
struct EventItemReSetElement : EventItemBase {};
template <typename V>
void XmlFields(V& v, EventItemReSetElement& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
}

struct EventItemPlayAside : EventItemBase {
    std::optional<std::string> asideText;
};
template <typename V>
void XmlFields(V& v, EventItemPlayAside& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("asideText", r.asideText);
}

struct EventItemChangePosition : EventItemBase {
    std::optional<std::string> elementID;
    // A plain record rather than an optional one, so a position that was not set cannot be told
    // from column 0, row 0.
    MapVector2 position;
};
template <typename V>
void XmlFields(V& v, EventItemChangePosition& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("elementID", r.elementID);
    v.Record("position", r.position);
}

struct EventItemAddBuff : EventItemBase {
    std::optional<std::string> buffId;
};
template <typename V>
void XmlFields(V& v, EventItemAddBuff& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("buffId", r.buffId);
}

struct EventItemRemoveBuff : EventItemBase {
    std::optional<std::string> buffId;
};
template <typename V>
void XmlFields(V& v, EventItemRemoveBuff& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("buffId", r.buffId);
}

// Stores an eventId just as EventItemExecEvent does, but is a separate kind; code that collects
// event references has to look at both.
struct EventItemBehaviorData : EventItemBase {
    std::optional<std::string> eventId;
};
template <typename V>
void XmlFields(V& v, EventItemBehaviorData& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.Value("eventId", r.eventId);
}

struct EventItemConditionSwitch : EventItemBase {
    // The order of the vector is the order of precedence: if the second and third comparisons both
    // hold and the first does not, the second arm is the one that runs.
    std::optional<std::vector<JudgeItem>> judgeItems;
};
template <typename V>
void XmlFields(V& v, EventItemConditionSwitch& r) {
    XmlFields(v, static_cast<EventItemBase&>(r));
    v.List("judgeItems", r.judgeItems);
}

// One scripted event (the root record of a common event file).
struct EventData {
    static constexpr std::string_view kXmlName = "EventData";
    EventTriggerType eventTriggerType = EventTriggerType::NONE;
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<Condition> execCondition;
    // Copying an EventData copies the pointers, not the steps, so the copy and the original share
    // them. Anyone who needs an independent script has to clone the steps, including those in
    // nested lists.
    EventItemList events;
};
template <typename V>
void XmlFields(V& v, EventData& r) {
    v.Value("eventTriggerType", r.eventTriggerType);
    v.Value("id", r.id);
    v.Value("name", r.name);
    v.Record("execCondition", r.execCondition);
    v.List("events", r.events);
}
