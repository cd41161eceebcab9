#include "map/SaveFileName.h"

#include <array>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The files that sit directly in the save directory beside the map directories; the player's
// backup and set-aside copies add endings to "user_data".
constexpr std::array<std::string_view, 3> kRootFiles = {"user_data", "global_variable_data", SaveFileName::kEventStateFile};

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '%'; }

void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string SaveFileName::Encode(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    // Which character, if any, must be escaped although it is harmless on its own.
    size_t forced = std::string_view::npos;
    if (id == "." || id == "..") forced = 0;
    else if (id.ends_with(kTemporarySuffix)) forced = id.size() - kTemporarySuffix.size();
    for (size_t i = 0; i < id.size(); ++i) {
        auto c = static_cast<unsigned char>(id[i]);
        if (NeedsEscape(c) || i == forced || (id == ".." && i == 1)) AppendEscaped(out, c);
        else out += static_cast<char>(c);
    }
    return out;
}

std::string SaveFileName::Decode(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 && HexValue(name[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string SaveFileName::MapDirectory(std::string_view mapId) {
    for (std::string_view reserved : kRootFiles) {
        // The root file itself and its companions ("user_data.bak", "user_data.tmp", ...).
        bool taken = mapId.starts_with(reserved) && (mapId.size() == reserved.size() || mapId[reserved.size()] == '.');
        if (taken) {
            // Escaping the first letter keeps the name readable and distinct from the files.
            std::string out;
            AppendEscaped(out, static_cast<unsigned char>(mapId.front()));
            out += Encode(mapId.substr(1));
            return out;
        }
    }
    return Encode(mapId);
}

std::string SaveFileName::ElementFile(std::string_view elementId) {
    std::string name = std::string(kElementPrefix) + Encode(elementId);
    // The ending that marks an unreadable file kept aside never stands in a saved name.
    for (size_t at = name.find(kUnreadableInfix); at != std::string::npos; at = name.find(kUnreadableInfix, at)) {
        name.replace(at, 1, "%2E");
    }
    return name;
}
