// The record families of the map data that are stored with xsi:type, and the pairing of step
// types with step records.
#include <typeindex>
#include <unordered_map>

#include "map/ElementData.h"
#include "map/EventData.h"
#include "map/XmlPolyEntry.h"

namespace {

// Finds the entry of a record class in two ways: by the type name, as reading needs it, and by the
// C++ class, as writing needs it. Both maps point into mEntries, so that vector must not change
// after construction, and a copied Family would still point into its source.
template <typename Base>
class Family {
public:
    // The loop walks the member, since the move has emptied the parameter. As emplace keeps the
    // first entry for a key, a repeated name or class would be ignored without a message.
    explicit Family(std::vector<std::pair<std::type_index, XmlPolyEntry<Base>>> entries) : mEntries(std::move(entries)) {
        for (const auto& [type, entry] : mEntries) {
            // The key is a view that owns no text, so the entry's name must stay in place as long
            // as the family lives.
            mByName.emplace(entry.typeName, &entry);
            mByType.emplace(type, &entry);
        }
    }
    const XmlPolyEntry<Base>* ByName(std::string_view name) const {
        auto it = mByName.find(name);
        return it == mByName.end() ? nullptr : it->second;
    }
    const XmlPolyEntry<Base>* ByRecord(const Base& record) const {
        // For a polymorphic Base, typeid gives the record's actual class, and the match is exact:
        // a class derived from a listed one but not listed itself gives null, not its parent's
        // entry.
        auto it = mByType.find(std::type_index(typeid(record)));
        return it == mByType.end() ? nullptr : it->second;
    }

private:
    std::vector<std::pair<std::type_index, XmlPolyEntry<Base>>> mEntries;
    std::unordered_map<std::string_view, const XmlPolyEntry<Base>*> mByName;
    std::unordered_map<std::type_index, const XmlPolyEntry<Base>*> mByType;
};

// Takes the class key and the XML entry from the same D, so the two can't disagree. An empty
// typeName marks the base class itself.
template <typename Base, typename D>
std::pair<std::type_index, XmlPolyEntry<Base>> Entry(std::string_view typeName) {
    return {std::type_index(typeid(D)), MakeXmlPolyEntry<Base, D>(typeName)};
}

const Family<ElementDataBase>& Elements() {
    using B = ElementDataBase;
    // Built on the first call and shared by later ones. The texts are matched against stored type
    // names, so a class can be renamed in the code but its text, such as "ElmentDataMove", has to
    // stay for existing files to load.
    static const Family<B> family({
        Entry<B, ElementDataBase>(""),
        Entry<B, ElementDataMonster>("ElementDataMonster"),
        Entry<B, ElementDataCollection>("ElementDataCollection"),
        Entry<B, ElementDataProduct>("ElementDataProduct"),
        Entry<B, ElementDataNPC>("ElementDataNPC"),
        Entry<B, ElmentDataEmpty>("ElmentDataEmpty"),
        Entry<B, ElementDataProduce>("ElementDataProduce"),
        Entry<B, ElmentDataMove>("ElmentDataMove"),
    });
    return family;
}

// Step type to record, in the order of the step types.
struct StepKind {
    EventType type;
    std::pair<std::type_index, XmlPolyEntry<EventItemBase>> entry;
};

// EventItemRecordName finds a row by position alone and doesn't compare its type, so a row out of
// order would give the wrong record name. OPERATION_LITTLE_GAME is 25 and so reads row 24,
// "EventItemSmallGame", which also shows that record names can't be derived from the step names.
const std::vector<StepKind>& StepKinds() {
    using B = EventItemBase;
    using T = EventType;
    static const std::vector<StepKind> kinds = {
        {T::CONDITION_BRANCH, Entry<B, EventItemConditionBranch>("EventItemConditionBranch")},
        {T::SELECT_BRANCH, Entry<B, EventItemSelectBranch>("EventItemSelectBranch")},
        {T::COMMIT_PROP_BRANCH, Entry<B, EventItemCommitPropBranch>("EventItemCommitPropBranch")},
        {T::OPERATION_PARAMETER, Entry<B, EventItemOperationParameter>("EventItemOperationParameter")},
        {T::OPERATION_GLOBAL_PARAMETER, Entry<B, EventItemOperationGlobalParameter>("EventItemOperationGlobalParameter")},
        {T::OPERATION_SWITCH, Entry<B, EventItemOperationSwitch>("EventItemOperationSwitch")},
        {T::OPERATION_GLOBAL_SWITCH, Entry<B, EventItemOperationGlobalSwitch>("EventItemOperationGlobalSwitch")},
        {T::MOVE_CHILD_MAP, Entry<B, EventItemMoveChildMap>("EventItemMoveChildMap")},
        {T::MOVE_MAP, Entry<B, EventItemMoveMap>("EventItemMoveMap")},
        {T::OPERATION_PROP, Entry<B, EventItemOperationProp>("EventItemOperationProp")},
        {T::OPERATION_PLAYER_PROPERTY, Entry<B, EventItemOperationPlayerProperty>("EventItemOperationPlayerProperty")},
        {T::SET_COOL_DOWN, Entry<B, EventItemSetCoolDown>("EventItemSetCoolDown")},
        {T::TAG, Entry<B, EventItemTag>("EventItemTag")},
        {T::GOTO_TAG, Entry<B, EventItemGotoTag>("EventItemGotoTag")},
        {T::SHOW_TIP, Entry<B, EventItemShowTip>("EventItemShowTip")},
        {T::TALK_TEXT, Entry<B, EventItemTalkText>("EventItemTalkText")},
        {T::DELAY_TIME, Entry<B, EventItemDelayTime>("EventItemDelayTime")},
        {T::OPERATION_BGM, Entry<B, EventItemOperationBGM>("EventItemOperationBGM")},
        {T::PLAY_SOUND, Entry<B, EventItemPlaySound>("EventItemPlaySound")},
        {T::EXEC_EVENT, Entry<B, EventItemExecEvent>("EventItemExecEvent")},
        {T::NOTES, Entry<B, EventItemNotes>("EventItemNotes")},
        {T::CUR_EVENT_END, Entry<B, EventItemCurEventEnd>("EventItemCurEventEnd")},
        {T::ALL_EVENT_END, Entry<B, EventItemAllEventEnd>("EventItemAllEventEnd")},
        {T::PLAY_EFFECT, Entry<B, EventItemPlayEffect>("EventItemPlayEffect")},
        {T::OPERATION_LITTLE_GAME, Entry<B, EventItemSmallGame>("EventItemSmallGame")},
        {T::UPGRADE, Entry<B, EventItemUpgrade>("EventItemUpgrade")},
        {T::RESET_MAP, Entry<B, EventItemReSetMap>("EventItemReSetMap")},
        {T::RESET_CHILD_MAP, Entry<B, EventItemReSetChildMap>("EventItemReSetChildMap")},
        {T::RESET_ELEMENT, Entry<B, EventItemReSetElement>("EventItemReSetElement")},
        {T::PLAY_TEXT_ASIDE, Entry<B, EventItemPlayAside>("EventItemPlayAside")},
        {T::CHANGE_ELEMENG_POSITION, Entry<B, EventItemChangePosition>("EventItemChangePosition")},
        {T::ADD_BUFF, Entry<B, EventItemAddBuff>("EventItemAddBuff")},
        {T::REMOVE_BUFF, Entry<B, EventItemRemoveBuff>("EventItemRemoveBuff")},
        {T::BEHAVIOR_DATA, Entry<B, EventItemBehaviorData>("EventItemBehaviorData")},
        {T::CONDITION_BRANCH_MORE, Entry<B, EventItemConditionSwitch>("EventItemConditionSwitch")},
    };
    return kinds;
}

// Takes its entries from StepKinds, so a step type added there can be read and written without a
// second list to maintain.
const Family<EventItemBase>& Steps() {
    static const Family<EventItemBase> family([] {
        std::vector<std::pair<std::type_index, XmlPolyEntry<EventItemBase>>> entries;
        // The plain base record is added only here; as a row of StepKinds it would shift every
        // position by one.
        entries.push_back(Entry<EventItemBase, EventItemBase>(""));
        for (const StepKind& kind : StepKinds()) entries.push_back(kind.entry);
        return entries;
    }());
    return family;
}

}  // namespace

// Null means that no record class has this name, so the caller has to test the result before using
// it.
const XmlPolyEntry<ElementDataBase>* XmlPolymorphic<ElementDataBase>::ByName(std::string_view typeName) {
    return Elements().ByName(typeName);
}

const XmlPolyEntry<ElementDataBase>* XmlPolymorphic<ElementDataBase>::ByRecord(const ElementDataBase& record) {
    return Elements().ByRecord(record);
}

const XmlPolyEntry<EventItemBase>* XmlPolymorphic<EventItemBase>::ByName(std::string_view typeName) {
    return Steps().ByName(typeName);
}

const XmlPolyEntry<EventItemBase>* XmlPolymorphic<EventItemBase>::ByRecord(const EventItemBase& record) {
    return Steps().ByRecord(record);
}

std::string_view EventItemRecordName(EventType type) {
    // One range test covers all bad values: NONE is 0 and fails the lower bound, 36 is above the
    // 35 rows, and a negative value turns into a huge size_t and fails the upper bound.
    auto index = static_cast<size_t>(type);
    // The kinds are listed in the order of the step types, which start at 1.
    if (index < 1 || index > StepKinds().size()) return {};
    return StepKinds()[index - 1].entry.second.typeName;
}

// Checks that a step's class is the one its type field calls for. An EventItemTag with type TAG
// compares "EventItemTag" with itself and passes; with GOTO_TAG it's compared with
// "EventItemGotoTag" and fails.
bool EventItemTypeMatches(const EventItemBase& item) {
    const XmlPolyEntry<EventItemBase>* entry = Steps().ByRecord(item);
    // Without the test for an empty name, a plain EventItemBase of type NONE would pass, since
    // both names are empty.
    return entry && !entry->typeName.empty() && entry->typeName == EventItemRecordName(item.type);
}
