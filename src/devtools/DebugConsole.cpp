/*
 * Turns a typed command line into the JSON request that the automation channel understands,
 * without running it. ToRequest splits the line at white space, picks the command by its first
 * word and word count, and builds the request; VariableRequest does so for the two verbs with an
 * optional scope word. What matches no form ends in Usage, which throws the help text.
 * ParseDuration is also used by the time travel command, so both accept the same durations.
 */
#include "devtools/DebugConsole.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "shell/PlayerPropertyType.h"

using platform::AutomationError;
using platform::Json;

namespace DebugConsole {

namespace {

constexpr const char* kUsage =
    "命令：time 1d2h | event ID [OWNER] | var [global] KEY VALUE | switch [global] KEY on|off | give NAME COUNT | "
    "go CHILD | go MAP CHILD | reset [CHILD]";

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be a number: "12" passes, while "12x" stops at the x and is refused, as are
// "inf" and "nan". The result is a double; range checks are left to the command that receives it.
double Number(const std::string& text, const char* what) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) throw AutomationError(std::string(what) + " is not a number: " + text);
    return value;
}

[[noreturn]] void Usage() { throw AutomationError(kUsage); }

// "var|switch [global] KEY X": the scope, then the words after it.
Json VariableRequest(const std::vector<std::string>& words) {
    size_t at = 1;
    Json request{{"cmd", "debug_set_variable"}, {"scope", "map"}};
    if (words.size() > at && words[at] == "global") {
        request["scope"] = "global";
        ++at;
    }
    // Exactly two words must follow the scope: "var 5 10" has 3 words with at = 1, "var global 5
    // 10" has 4 with at = 2. This check also guards the indexing below.
    if (words.size() != at + 2) Usage();
    request["key"] = Number(words[at], "the key");
    if (words[0] == "var") {
        request["value"] = Number(words[at + 1], "the value");
    } else {
        const std::string& value = words[at + 1];
        if (value != "on" && value != "off") Usage();
        request["switch"] = value == "on";
    }
    return request;
}

}  // namespace

// Adds up number and unit pairs from left to right: "1d2h30m10s" is 86400 + 7200 + 1800 + 10 =
// 95410. Units may repeat or come in any order, but a number without a unit can only stand last,
// as seconds.
std::optional<double> ParseDuration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string rest(text);
    double total = 0;
    const char* at = rest.c_str();
    while (*at) {
        char* end = nullptr;
        double value = std::strtod(at, &end);
        // Without a number at this place strtod does not advance, so a stray unit such as the
        // second d in "1dd" is refused.
        if (end == at || !std::isfinite(value)) return std::nullopt;
        double unit = 1;
        switch (*end) {
            case 'd': unit = 86400; ++end; break;
            case 'h': unit = 3600; ++end; break;
            case 'm': unit = 60; ++end; break;
            case 's': ++end; break;
            // The end of the text is not stepped over, so the loop condition sees it and stops.
            case '\0': break;
            default: return std::nullopt;
        }
        total += value * unit;
        at = end;
    }
    // Finite parts can still overflow once multiplied: "1e308d" ends here.
    if (!std::isfinite(total)) return std::nullopt;
    return total;
}

Json ToRequest(const std::string& line) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) Usage();
    const std::string& verb = words[0];
    if (verb == "time" && words.size() == 2) {
        // Parsed here only to refuse bad text early; the request carries the text itself, and the
        // time travel command parses it again.
        if (!ParseDuration(words[1])) throw AutomationError("not a duration (1d2h30m10s): " + words[1]);
        return Json{{"cmd", "debug_time_travel"}, {"duration", words[1]}};
    }
    if (verb == "event" && (words.size() == 2 || words.size() == 3)) {
        Json request{{"cmd", "event_run"}, {"id", words[1]}};
        if (words.size() == 3) request["owner"] = words[2];
        return request;
    }
    if (verb == "var" || verb == "switch") return VariableRequest(words);
    if (verb == "give" && words.size() == 3) {
        // A name that is a player property goes out as "property"; any other is taken for a prop,
        // and the give command checks that it exists.
        bool property = false;
        PlayerPropertyTypeFromName(words[1], &property);
        return Json{{"cmd", "debug_give"}, {property ? "property" : "prop", words[1]}, {"count", Number(words[2], "the count")}};
    }
    if (verb == "go" && words.size() == 2) return Json{{"cmd", "play_move_child_map"}, {"child_map", words[1]}};
    if (verb == "go" && words.size() == 3) return Json{{"cmd", "play_move_map"}, {"map", words[1]}, {"child_map", words[2]}};
    if (verb == "reset" && words.size() <= 2) {
        Json request{{"cmd", "debug_reset_child_map"}};
        if (words.size() == 2) request["child_map"] = words[1];
        return request;
    }
    Usage();
}

}  // namespace DebugConsole
