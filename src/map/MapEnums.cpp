/*
 * Translates the map enums between their values and the names used in XML. Each table lists the
 * pairs of one enum, and the XmlEnumTraits members generated at the end send both directions,
 * value to name and name to value, through that same table, so the two cannot drift apart.
 * PlayerPropertyType is the exception: it has no table here and uses its own pair of name
 * functions. A new enum value needs a pair in its table before it can be translated.
 */
#include "map/MapEnums.h"

namespace {

// The table's size is taken from the number of arguments, so adding a pair needs no count to be
// changed: the three pairs of kMapResetType give 1 + 2 = 3 entries. The enum type is deduced from
// the first pair.
template <typename E, typename... Names>
constexpr auto MakeTable(std::pair<std::string_view, E> first, Names... rest) {
    return XmlEnumTable<E, 1 + sizeof...(Names)>{{first, rest...}};
}

// Spelling out the pair type is necessary, because a bare braced list as an argument would give
// the parameter pack no type to deduce.
template <typename E>
using M = std::pair<std::string_view, E>;

// The strings are the form stored in the data, so renaming one makes existing files that use it
// unreadable under the new name. NONE elements are skipped when MapDataManager matches recorded
// states with elements.
const auto kElementType = MakeTable(M<ElementType>{"NONE", ElementType::NONE}, M<ElementType>{"MONSTER", ElementType::MONSTER},
                                    M<ElementType>{"COLLECTION", ElementType::COLLECTION}, M<ElementType>{"PRODUCT", ElementType::PRODUCT},
                                    M<ElementType>{"NPC", ElementType::NPC}, M<ElementType>{"EMPTY", ElementType::EMPTY},
                                    M<ElementType>{"PRODUCE", ElementType::PRODUCE}, M<ElementType>{"MOVE", ElementType::MOVE},
                                    M<ElementType>{"ADVERTISING", ElementType::ADVERTISING});

// LoadMapData acts on DAILY_RESET alone; maps with either of the other two values keep their state
// at loading, apart from stale element states.
const auto kMapResetType = MakeTable(M<MapResetType>{"NONE", MapResetType::NONE}, M<MapResetType>{"EXIT_RESET", MapResetType::EXIT_RESET},
                                     M<MapResetType>{"DAILY_RESET", MapResetType::DAILY_RESET});

// The value is handed on to the runtime data's reset. A map record that leaves it out keeps its
// default, RESET_ALL.
const auto kMapContentResetType = MakeTable(M<MapContentResetType>{"RESET_ALL", MapContentResetType::RESET_ALL},
                                            M<MapContentResetType>{"RESET_ELEMENT", MapContentResetType::RESET_ELEMENT});

// Names single directions only. ChildMapData keeps its exits as a plain integer holding several
// bits, so that field does not pass through this table.
const auto kMoveMask = MakeTable(M<MoveMask>{"NONE", MoveMask::NONE}, M<MoveMask>{"TOP", MoveMask::TOP}, M<MoveMask>{"BOTTOM", MoveMask::BOTTOM},
                                 M<MoveMask>{"LEFT", MoveMask::LEFT}, M<MoveMask>{"RIGHT", MoveMask::RIGHT});

using T = EventTriggerType;
const auto kEventTriggerType = MakeTable(
    M<T>{"NONE", T::NONE}, M<T>{"PLAYER_ENTER", T::PLAYER_ENTER}, M<T>{"PLAYER_FIRST_ENTER", T::PLAYER_FIRST_ENTER},
    M<T>{"PLAYER_LEAVE", T::PLAYER_LEAVE}, M<T>{"CLICKED", T::CLICKED}, M<T>{"FIRST_CLICKED", T::FIRST_CLICKED}, M<T>{"ACTIVE", T::ACTIVE},
    M<T>{"FIRST_ACTIVE", T::FIRST_ACTIVE}, M<T>{"UN_ACTIVE", T::UN_ACTIVE}, M<T>{"DEAD", T::DEAD},
    M<T>{"CHILD_MAP_MONSTER_CLEAR", T::CHILD_MAP_MONSTER_CLEAR}, M<T>{"COOL_DOWN_CLICKED", T::COOL_DOWN_CLICKED},
    M<T>{"COOL_DOWN_END_CLICKED", T::COOL_DOWN_END_CLICKED});

using ET = EventType;
// The names are compared as text, so unusual spellings such as CHANGE_ELEMENG_POSITION have to
// match the data letter by letter. Correcting one here alone would cut off the steps already
// written with it.
const auto kEventType = MakeTable(
    M<ET>{"NONE", ET::NONE}, M<ET>{"CONDITION_BRANCH", ET::CONDITION_BRANCH}, M<ET>{"SELECT_BRANCH", ET::SELECT_BRANCH},
    M<ET>{"COMMIT_PROP_BRANCH", ET::COMMIT_PROP_BRANCH}, M<ET>{"OPERATION_PARAMETER", ET::OPERATION_PARAMETER},
    M<ET>{"OPERATION_GLOBAL_PARAMETER", ET::OPERATION_GLOBAL_PARAMETER}, M<ET>{"OPERATION_SWITCH", ET::OPERATION_SWITCH},
    M<ET>{"OPERATION_GLOBAL_SWITCH", ET::OPERATION_GLOBAL_SWITCH}, M<ET>{"MOVE_CHILD_MAP", ET::MOVE_CHILD_MAP}, M<ET>{"MOVE_MAP", ET::MOVE_MAP},
    M<ET>{"OPERATION_PROP", ET::OPERATION_PROP}, M<ET>{"OPERATION_PLAYER_PROPERTY", ET::OPERATION_PLAYER_PROPERTY},
    M<ET>{"SET_COOL_DOWN", ET::SET_COOL_DOWN}, M<ET>{"TAG", ET::TAG}, M<ET>{"GOTO_TAG", ET::GOTO_TAG}, M<ET>{"SHOW_TIP", ET::SHOW_TIP},
    M<ET>{"TALK_TEXT", ET::TALK_TEXT}, M<ET>{"DELAY_TIME", ET::DELAY_TIME}, M<ET>{"OPERATION_BGM", ET::OPERATION_BGM},
    M<ET>{"PLAY_SOUND", ET::PLAY_SOUND}, M<ET>{"EXEC_EVENT", ET::EXEC_EVENT}, M<ET>{"NOTES", ET::NOTES},
    M<ET>{"CUR_EVENT_END", ET::CUR_EVENT_END}, M<ET>{"ALL_EVENT_END", ET::ALL_EVENT_END}, M<ET>{"PLAY_EFFECT", ET::PLAY_EFFECT},
    M<ET>{"OPERATION_LITTLE_GAME", ET::OPERATION_LITTLE_GAME}, M<ET>{"UPGRADE", ET::UPGRADE}, M<ET>{"RESET_MAP", ET::RESET_MAP},
    M<ET>{"RESET_CHILD_MAP", ET::RESET_CHILD_MAP}, M<ET>{"RESET_ELEMENT", ET::RESET_ELEMENT}, M<ET>{"PLAY_TEXT_ASIDE", ET::PLAY_TEXT_ASIDE},
    M<ET>{"CHANGE_ELEMENG_POSITION", ET::CHANGE_ELEMENG_POSITION}, M<ET>{"ADD_BUFF", ET::ADD_BUFF}, M<ET>{"REMOVE_BUFF", ET::REMOVE_BUFF},
    M<ET>{"BEHAVIOR_DATA", ET::BEHAVIOR_DATA}, M<ET>{"CONDITION_BRANCH_MORE", ET::CONDITION_BRANCH_MORE});

// NONE has no case in IsJudgeTrue and comes out false, so a comparison left at NONE makes its
// whole condition fail.
const auto kJudgeType = MakeTable(M<JudgeType>{"NONE", JudgeType::NONE}, M<JudgeType>{"GT", JudgeType::GT}, M<JudgeType>{"LT", JudgeType::LT},
                                  M<JudgeType>{"E", JudgeType::E}, M<JudgeType>{"GTE", JudgeType::GTE}, M<JudgeType>{"LTE", JudgeType::LTE},
                                  M<JudgeType>{"NE", JudgeType::NE});

using OT = OperatorType;
// EQUAL assigns the operand rather than comparing with it. NONE leaves the old value, so a
// parameter operation with it changes nothing and sends no message.
const auto kOperatorType = MakeTable(M<OT>{"NONE", OT::NONE}, M<OT>{"INCREASE", OT::INCREASE}, M<OT>{"REDUCE", OT::REDUCE},
                                     M<OT>{"MULTIPLY", OT::MULTIPLY}, M<OT>{"DIVIDE", OT::DIVIDE}, M<OT>{"EQUAL", OT::EQUAL},
                                     M<OT>{"MODULO", OT::MODULO});

using NT = OperatorNumberType;
// GetNumber has a case for every kind here except NONE, which logs an error and counts as 0.
// CONSANT is spelled the same way in the enum and in the text.
const auto kOperatorNumberType =
    MakeTable(M<NT>{"NONE", NT::NONE}, M<NT>{"CONSANT", NT::CONSANT}, M<NT>{"PARAMETER", NT::PARAMETER},
              M<NT>{"GLOBAL_PARAMETER", NT::GLOBAL_PARAMETER}, M<NT>{"RANDOM", NT::RANDOM}, M<NT>{"PLAYER_PROPERTY", NT::PLAYER_PROPERTY},
              M<NT>{"PROP", NT::PROP}, M<NT>{"UPGRADE", NT::UPGRADE});

const auto kTipType = MakeTable(M<TipType>{"NONE", TipType::NONE}, M<TipType>{"BUBBLE_TIP", TipType::BUBBLE_TIP},
                                M<TipType>{"COMMON_TIP", TipType::COMMON_TIP}, M<TipType>{"COMMON_POP_TIP", TipType::COMMON_POP_TIP});

const auto kPositionType = MakeTable(M<PositionType>{"NONE", PositionType::NONE}, M<PositionType>{"ELEMENT", PositionType::ELEMENT},
                                     M<PositionType>{"CENTER", PositionType::CENTER});

}  // namespace

// Writes both trait members for one enum, so TipType with kTipType yields
// XmlEnumTraits<TipType>::Name and FromName. An enum paired here needs its table defined above.
#define TAPMARCH_MAP_ENUM_TRAITS(E, table)                                                          \
    std::string_view XmlEnumTraits<E>::Name(E value) { return table.Name(value); }                  \
    bool XmlEnumTraits<E>::FromName(std::string_view name, E& value) { return table.FromName(name, value); }
TAPMARCH_MAP_ENUM_TRAITS(ElementType, kElementType)
TAPMARCH_MAP_ENUM_TRAITS(MapResetType, kMapResetType)
TAPMARCH_MAP_ENUM_TRAITS(MapContentResetType, kMapContentResetType)
TAPMARCH_MAP_ENUM_TRAITS(MoveMask, kMoveMask)
TAPMARCH_MAP_ENUM_TRAITS(EventTriggerType, kEventTriggerType)
TAPMARCH_MAP_ENUM_TRAITS(EventType, kEventType)
TAPMARCH_MAP_ENUM_TRAITS(JudgeType, kJudgeType)
TAPMARCH_MAP_ENUM_TRAITS(OperatorType, kOperatorType)
TAPMARCH_MAP_ENUM_TRAITS(OperatorNumberType, kOperatorNumberType)
TAPMARCH_MAP_ENUM_TRAITS(TipType, kTipType)
TAPMARCH_MAP_ENUM_TRAITS(PositionType, kPositionType)
#undef TAPMARCH_MAP_ENUM_TRAITS

std::string_view XmlEnumTraits<PlayerPropertyType>::Name(PlayerPropertyType value) { return PlayerPropertyTypeName(value); }

// The target is written only when the name is known; on failure the caller's value stays as it
// was. The separate flag is needed because the returned value alone does not say whether the name
// was found.
bool XmlEnumTraits<PlayerPropertyType>::FromName(std::string_view name, PlayerPropertyType& value) {
    bool found = false;
    PlayerPropertyType parsed = PlayerPropertyTypeFromName(name, &found);
    if (found) value = parsed;
    return found;
}
