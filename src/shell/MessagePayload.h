#pragma once
// What a message may carry: nothing, a string, a player property type or the recovery record.
#include <string>
#include <variant>

#include "shell/PlayerPropertyType.h"

// Amounts the map controller's recovery adds in one frame (payload of MSG_ADD_PROPERTY_NOTIFY).
struct AddPlayerProperty {
    float addHp = 0;
    float addAttack = 0;
    float addDefense = 0;
    float addWorkman = 0;
    float addPeople = 0;
};

using MessagePayload = std::variant<std::monostate, std::string, PlayerPropertyType, AddPlayerProperty>;

// The payload as the error log shows it: the string, the enumeration name, the record's type
// name, or the empty text for no payload.
std::string MessagePayloadText(const MessagePayload& msg);
