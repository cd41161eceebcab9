/*
 * Answers JSON commands read line by line from a stream, using handlers and state fields
 * registered by name. Serve reads a line, passes it to the given handler or to Handle, and writes
 * the answer before it reads the next. Handle looks up the command and turns exceptions into error
 * answers, so a failed command does not end the loop. The Require functions at the end check
 * arguments for the handlers and report bad ones by throwing AutomationError.
 */
#include "platform/AutomationChannel.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

namespace platform {

void AutomationChannel::AddCommand(const std::string& name, Command command) {
    mCommands[name] = std::move(command);
}

void AutomationChannel::AddStateField(const std::string& name, StateField field) {
    mStateFields[name] = std::move(field);
}

Json AutomationChannel::State() {
    Json state = Json::object();
    for (auto& [name, field] : mStateFields) state[name] = field();
    return state;
}

Json AutomationChannel::StateValue(const std::string& path) {
    size_t dot = path.find('.');
    // Without a dot, find gives npos and substr takes the whole path as the field name.
    auto it = mStateFields.find(path.substr(0, dot));
    if (it == mStateFields.end()) return nullptr;
    Json value = it->second();
    // For "world_time.finished" dot is 10 and next is npos, so key becomes "finished" and the loop
    // ends after one step. A value that is not an object ends the walk with null.
    while (dot != std::string::npos) {
        size_t next = path.find('.', dot + 1);
        std::string key = path.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
        if (!value.is_object() || !value.contains(key)) return nullptr;
        // The copy is made first because value[key] lives inside the value being replaced.
        value = Json(value[key]);
        dot = next;
    }
    return value;
}

Json AutomationChannel::Handle(const std::string& line) {
    Json request;
    try {
        request = Json::parse(line);
    } catch (const Json::exception& e) {
        return {{"ok", false}, {"error", std::string("bad JSON: ") + e.what()}};
    }
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string())
        return {{"ok", false}, {"error", "a command is an object with a string \"cmd\""}};
    std::string name = request["cmd"].get<std::string>();
    auto it = mCommands.find(name);
    if (it == mCommands.end()) return {{"ok", false}, {"error", "unknown command: " + name}};
    try {
        Json answer = it->second(request);
        // A handler with nothing to add may return null. An array or a plain value makes the next
        // line throw, which is answered as "command failed".
        if (answer.is_null()) answer = Json::object();
        answer["ok"] = true;
        return answer;
    } catch (const AutomationError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", std::string("command failed: ") + e.what()}};
    }
}

bool AutomationChannel::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    // c stays an int so that a 0xFF byte is not taken for the end of input.
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return true;
        // Past the cap the rest of the line is read and dropped, never stored.
        if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    // Reading straight from the buffer does not touch the stream's state, so the end is marked by
    // hand. A last line without "\n" still counts as a line.
    in.setstate(std::ios::eofbit);
    return any;
}

void AutomationChannel::Serve(std::istream& in, std::ostream& out, const std::function<bool()>& stopRequested,
                              const std::function<Json(const std::string& line)>& handler) {
    std::string line;
    bool tooLong = false;
    // The stop request is checked only between lines; a read that is waiting for input is not
    // interrupted by it.
    while (!stopRequested() && ReadLine(in, line, tooLong)) {
        Json answer;
        if (tooLong) answer = {{"ok", false}, {"error", "line longer than " + std::to_string(kMaxLineBytes) + " bytes"}};
        else if (line.find_first_not_of(" \t\r") == std::string::npos) answer = {{"ok", false}, {"error", "empty line"}};
        else answer = handler ? handler(line) : Handle(line);
        // Invalid UTF-8 from a log line must not kill the channel: replace it.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        // The other side may wait for this answer before it sends more, so it must not stay in the
        // buffer.
        out.flush();
        // A long line's buffer goes back, so that a big input does not stay resident.
        if (line.capacity() > kKeptLineBytes) std::string().swap(line);
    }
}

double RequireNumber(const Json& request, const char* key) {
    // The contains check must come first: operator[] on a const object has no defined result for a
    // missing key.
    if (!request.contains(key) || !request[key].is_number())
        throw AutomationError(std::string("missing number \"") + key + "\"");
    double value = request[key].get<double>();
    if (!std::isfinite(value)) throw AutomationError(std::string("\"") + key + "\" is not a finite number");
    return value;
}

int64_t RequireInteger(const Json& request, const char* key, int64_t min, int64_t max) {
    // Checked as a double before the conversion, which is undefined outside the target's range.
    double value = std::trunc(RequireNumber(request, key));
    // The fraction is already gone here, so with a range of 0..10 both -0.5 and 10.9 pass, as 0
    // and 10.
    if (value < static_cast<double>(min) || value > static_cast<double>(max))
        throw AutomationError(std::string("\"") + key + "\" must lie in " + std::to_string(min) + ".." + std::to_string(max));
    return static_cast<int64_t>(value);
}

float RequireFloat(const Json& request, const char* key) {
    double value = RequireNumber(request, key);
    // A finite double such as 1e39 gets past RequireNumber but lies outside float's range, where
    // the conversion is undefined.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw AutomationError(std::string("\"") + key + "\" is too large");
    return static_cast<float>(value);
}

std::string RequireString(const Json& request, const char* key) {
    if (!request.contains(key) || !request[key].is_string())
        throw AutomationError(std::string("missing string \"") + key + "\"");
    return request[key].get<std::string>();
}

}  // namespace platform
