#pragma once
// Enumerations are stored by member name. Each enumeration that appears in a stored record
// specialises XmlEnumTraits with Name (empty text for a value outside the enumeration) and
// FromName (false for an unknown name).
#include <array>
#include <string_view>
#include <utility>

template <typename E>
struct XmlEnumTraits;

// Name tables for enumerations whose members are listed as {name, value} pairs.
template <typename E, size_t N>
struct XmlEnumTable {
    std::array<std::pair<std::string_view, E>, N> members;

    std::string_view Name(E value) const {
        for (const auto& member : members)
            if (member.second == value) return member.first;
        return {};
    }
    bool FromName(std::string_view name, E& value) const {
        for (const auto& member : members) {
            if (member.first == name) {
                value = member.second;
                return true;
            }
        }
        return false;
    }
};
