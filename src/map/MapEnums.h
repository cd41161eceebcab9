/*
 * Declares the int32_t-backed enumerations of the map data and, through one macro, an
 * XmlEnumTraits specialisation for each of them and for PlayerPropertyType from the shell. The
 * traits turn a value into its member name and back, and EnumName is the short way to the first
 * half. Only declarations of Name and FromName stand here, so each listed enumeration needs both
 * defined in a source file, or their use fails at link time.
 */
#pragma once
// The enumerations of the map data. Values are fixed: they take part in arithmetic and saves;
// files name the members.
#include <cstdint>
#include <string_view>

#include "map/XmlEnum.h"
#include "shell/PlayerPropertyType.h"

enum class ElementType : int32_t {
    NONE = 0,
    MONSTER = 1,
    COLLECTION = 2,
    PRODUCT = 3,
    NPC = 4,
    EMPTY = 5,
    PRODUCE = 6,
    MOVE = 7,
    ADVERTISING = 8,
};

enum class MapResetType : int32_t { NONE = 0, EXIT_RESET = 1, DAILY_RESET = 2 };

enum class MapContentResetType : int32_t { RESET_ALL = 0, RESET_ELEMENT = 1 };

// Each direction has a bit of its own, so one number can hold several: TOP and LEFT give 1 | 4 =
// 5. An enum class has no built-in | operator, so combining values goes through the underlying
// int32_t.
enum class MoveMask : int32_t { NONE = 0, TOP = 1, BOTTOM = 2, LEFT = 4, RIGHT = 8 };

enum class EventTriggerType : int32_t {
    NONE = 0,
    PLAYER_ENTER = 1,
    PLAYER_FIRST_ENTER = 2,
    PLAYER_LEAVE = 3,
    CLICKED = 4,
    FIRST_CLICKED = 5,
    ACTIVE = 6,
    FIRST_ACTIVE = 7,
    UN_ACTIVE = 8,
    DEAD = 9,
    CHILD_MAP_MONSTER_CLEAR = 10,
    COOL_DOWN_CLICKED = 11,
    COOL_DOWN_END_CLICKED = 12,
};

// The values from 1 to 35 run without a gap, because EventItemRecordName uses value - 1 as a
// position in StepKinds. A new step type takes the next number and a new last row there.
enum class EventType : int32_t {
    NONE = 0,
    CONDITION_BRANCH = 1,
    SELECT_BRANCH = 2,
    COMMIT_PROP_BRANCH = 3,
    OPERATION_PARAMETER = 4,
    OPERATION_GLOBAL_PARAMETER = 5,
    OPERATION_SWITCH = 6,
    OPERATION_GLOBAL_SWITCH = 7,
    MOVE_CHILD_MAP = 8,
    MOVE_MAP = 9,
    OPERATION_PROP = 10,
    OPERATION_PLAYER_PROPERTY = 11,
    SET_COOL_DOWN = 12,
    TAG = 13,
    GOTO_TAG = 14,
    SHOW_TIP = 15,
    TALK_TEXT = 16,
    DELAY_TIME = 17,
    OPERATION_BGM = 18,
    PLAY_SOUND = 19,
    EXEC_EVENT = 20,
    NOTES = 21,
    CUR_EVENT_END = 22,
    ALL_EVENT_END = 23,
    PLAY_EFFECT = 24,
    OPERATION_LITTLE_GAME = 25,
    UPGRADE = 26,
    RESET_MAP = 27,
    RESET_CHILD_MAP = 28,
    RESET_ELEMENT = 29,
    PLAY_TEXT_ASIDE = 30,
    CHANGE_ELEMENG_POSITION = 31,
    ADD_BUFF = 32,
    REMOVE_BUFF = 33,
    BEHAVIOR_DATA = 34,
    CONDITION_BRANCH_MORE = 35,
};

enum class JudgeType : int32_t { NONE = 0, GT = 1, LT = 2, E = 3, GTE = 4, LTE = 5, NE = 6 };

enum class OperatorType : int32_t { NONE = 0, INCREASE = 1, REDUCE = 2, MULTIPLY = 3, DIVIDE = 4, EQUAL = 5, MODULO = 6 };

enum class OperatorNumberType : int32_t {
    NONE = 0,
    CONSANT = 1,
    PARAMETER = 2,
    GLOBAL_PARAMETER = 3,
    RANDOM = 4,
    PLAYER_PROPERTY = 5,
    PROP = 6,
    UPGRADE = 7,
};

enum class TipType : int32_t { NONE = 0, BUBBLE_TIP = 1, COMMON_TIP = 2, COMMON_POP_TIP = 3 };

enum class PositionType : int32_t { NONE = 0, ELEMENT = 1, CENTER = 2 };

// An explicit specialisation has to be declared before the first use that would instantiate the
// general template, which is why these stand in the same header as the enumerations. Name returns
// a view, so the text behind it must outlive the call.
#define TAPMARCH_MAP_ENUM_TRAITS(E)                            \
    template <>                                                \
    struct XmlEnumTraits<E> {                                  \
        static std::string_view Name(E value);                 \
        static bool FromName(std::string_view name, E& value); \
    };
TAPMARCH_MAP_ENUM_TRAITS(ElementType)
TAPMARCH_MAP_ENUM_TRAITS(MapResetType)
TAPMARCH_MAP_ENUM_TRAITS(MapContentResetType)
TAPMARCH_MAP_ENUM_TRAITS(MoveMask)
TAPMARCH_MAP_ENUM_TRAITS(EventTriggerType)
TAPMARCH_MAP_ENUM_TRAITS(EventType)
TAPMARCH_MAP_ENUM_TRAITS(JudgeType)
TAPMARCH_MAP_ENUM_TRAITS(OperatorType)
TAPMARCH_MAP_ENUM_TRAITS(OperatorNumberType)
TAPMARCH_MAP_ENUM_TRAITS(TipType)
TAPMARCH_MAP_ENUM_TRAITS(PositionType)
TAPMARCH_MAP_ENUM_TRAITS(PlayerPropertyType)
#undef TAPMARCH_MAP_ENUM_TRAITS

// The member name of any enumeration above ("MONSTER"); the empty text for a value outside it.
template <typename E>
std::string_view EnumName(E value) {
    // The argument's type picks the traits at compile time: the value 1 gives "GT" as a JudgeType
    // and "BUBBLE_TIP" as a TipType.
    return XmlEnumTraits<E>::Name(value);
}
