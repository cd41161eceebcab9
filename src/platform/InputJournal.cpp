/*
 * Writes a run's inputs as JSON lines, or loads such lines and hands them out through a cursor.
 * StartRecording and StartReplay choose the mode, and the first line of a recording is a header
 * with the seed and settings. Take and NetworkResult move the cursor only when the next line is
 * the one asked for, so a replay must ask in the order the lines were written. CheckState writes
 * the changed state fields while recording and compares against them in a replay, keeping the
 * first difference.
 */
#include "platform/InputJournal.h"

#include <stdexcept>

#include "platform/Log.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "tapmarch-recording";
// StartReplay accepts only this exact number, so it must change whenever older lines could no
// longer be replayed.
constexpr int kFormatVersion = 1;
// A recording is read whole; far larger than hours of play, small enough to hold.
constexpr std::streamoff kMaxFileBytes = 256LL << 20;
constexpr size_t kMaxLineBytes = 1 << 20;
constexpr int kMaxDepth = 32;

// The depth is checked during parsing, so a deeply nested line is refused before it is built
// whole; FirstDifference and dump recurse on such values. Throws on malformed text too, so callers
// need a catch.
json ParseLine(const std::string& line) {
    return json::parse(line, [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth));
        return true;
    });
}

// Why a line's fields cannot be read as the frame loop reads them (the type each must have), or
// nullptr when they can: a damaged recording is refused at its start, not midway with a crash.
const char* UnreadableField(const json& entry) {
    using Fits = bool (*)(const json&);
    const Fits number = [](const json& v) { return v.is_number(); };
    const Fits text = [](const json& v) { return v.is_string(); };
    const std::pair<const char*, Fits> kFields[] = {
        {"dt", number},
        {"x", number},
        {"y", number},
        {"clock", [](const json& v) { return v.is_number_integer(); }},
        {"pointer", [](const json& v) { return v == "down" || v == "up" || v == "move"; }},
        {"focus", [](const json& v) { return v.is_boolean(); }},
        {"check", [](const json& v) { return v.is_object(); }},
        {"key", text},
        {"text", text},
        {"control", text},
        {"network", text},
        {"digest", text},
    };
    // A missing field is fine, but one present as null is refused. The returned name is a string
    // literal and outlives the entry.
    for (const auto& [key, fits] : kFields)
        if (entry.contains(key) && !fits(entry[key])) return key;
    // A pointer event needs both coordinates: {"pointer":"down","x":3} is refused even though each
    // field has the right type.
    if (entry.contains("pointer") && !(entry.contains("x") && entry.contains("y"))) return "pointer";
    return nullptr;
}

// The first leaf where two values differ, as "a.b.c" under prefix, with both values.
void FirstDifference(const json& a, const json& b, std::string& path, json& left, json& right) {
    // Descends through objects only, so arrays that differ are reported whole. With path "player",
    // {"pos":{"x":1}} against {"pos":{"x":2}} ends at "player.pos.x" with 1 and 2.
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key)) {
                path += "." + key;
                left = value;
                // A key missing on one side is shown as null there.
                right = nullptr;
                return;
            }
            if (value != b[key]) {
                path += "." + key;
                FirstDifference(value, b[key], path, left, right);
                return;
            }
        }
        // Reached only when every key of a has an equal value in b, so what differs is an extra
        // key in b.
        for (const auto& [key, value] : b.items())
            if (!a.contains(key)) {
                path += "." + key;
                left = nullptr;
                right = value;
                return;
            }
    }
    left = a;
    right = b;
}

}  // namespace

InputJournal& InputJournal::GetInstance() {
    static InputJournal instance;
    return instance;
}

json InputJournal::ReadSettings(const std::string& path) {
    // A file beyond the limits has no settings; StartReplay then refuses it and says why.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so tellg gives the file's size.
    if (!in || in.tellg() > kMaxFileBytes) return json::object();
    in.seekg(0);
    std::string line;
    if (!std::getline(in, line) || line.size() > kMaxLineBytes) return json::object();
    try {
        json header = ParseLine(line);
        // Format and version are not looked at here; StartReplay decides whether the file is
        // accepted.
        if (header.is_object() && header.contains("settings") && header["settings"].is_object()) return header["settings"];
    } catch (const std::exception&) {
    }
    return json::object();
}

bool InputJournal::StartRecording(const std::string& path, uint64_t seed, const json& settings, std::string& error) {
    mOut.open(path, std::ios::out | std::ios::trunc);
    if (!mOut) {
        error = "cannot write the recording " + path;
        return false;
    }
    // Reset only once the file is open, so a failed start leaves the previous journal state as it
    // was.
    Reset();
    mMode = Mode::Record;
    mSeed = seed;
    // Written directly, since Write would add a frame number and the header has none.
    mOut << json{{"format", kFormat}, {"version", kFormatVersion}, {"seed", seed}, {"settings", settings}}.dump() << '\n';
    mOut.flush();
    return true;
}

bool InputJournal::StartReplay(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read the recording " + path;
        return false;
    }
    if (in.tellg() > kMaxFileBytes) {
        error = "the recording " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    in.seekg(0);
    std::string line;
    size_t number = 0;
    // From here on the old entries are gone, even if a later line is refused. The mode changes
    // only at the end, on success.
    Reset();
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but counted, so the number in an error matches the line in the
        // file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            if (line.size() > kMaxLineBytes) throw std::runtime_error("line longer than 1 MiB");
            json entry = ParseLine(line);
            if (!entry.is_object()) throw std::runtime_error("not an object");
            if (mEntries.empty()) {
                // Indexing a missing "seed" adds a null, which then fails the number test. A
                // format or version of the wrong type throws and is reported by the catch below.
                if (entry.value("format", "") != kFormat || entry.value("version", 0) != kFormatVersion || !entry["seed"].is_number_unsigned())
                    throw std::runtime_error("not a tapmarch recording of version " + std::to_string(kFormatVersion));
                mSeed = entry["seed"].get<uint64_t>();
            } else if (!entry.contains("f") || !entry["f"].is_number_unsigned()) {
                throw std::runtime_error("no frame number \"f\"");
            } else if (const char* field = UnreadableField(entry)) {
                throw std::runtime_error(std::string("\"") + field + "\" is not of its kind");
            }
            mEntries.push_back(std::move(entry));
        } catch (const std::exception& e) {
            error = path + " line " + std::to_string(number) + ": " + e.what();
            mEntries.clear();
            return false;
        }
    }
    // A header alone passes: the replay then has no lines to give and Peek returns nullptr at
    // once.
    if (mEntries.empty()) {
        error = "the recording " + path + " is empty";
        return false;
    }
    mNext = 1;  // past the header
    mMode = Mode::Replay;
    return true;
}

// Leaves the mode and the seed alone; both starters set them afterwards.
void InputJournal::Reset() {
    mEntries.clear();
    mNext = 0;
    mFrame = 0;
    mLastFields = json::object();
    mExpectedFields = json::object();
    mDivergence.clear();
}

// The entries and the divergence stay, so Divergence can still be read after the run has stopped.
void InputJournal::Stop() {
    if (mOut.is_open()) mOut.close();
    mMode = Mode::Off;
}

void InputJournal::Write(uint64_t frame, json entry) {
    if (mMode != Mode::Record) return;
    entry["f"] = frame;
    // Invalid UTF-8 typed or read from outside must not make the recording unwritable.
    mOut << entry.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushing each line keeps the recording usable up to the last input if the game ends
    // abruptly.
    mOut.flush();
}

// A line of another kind or frame stays under the cursor for a later call. The pointer leads into
// mEntries and is valid until the entries are cleared.
const json* InputJournal::Take(const char* key, std::optional<uint64_t> frame) {
    const json* next = Peek();
    if (!next || !next->contains(key)) return nullptr;
    if (frame && (*next)["f"].get<uint64_t>() != *frame) return nullptr;
    ++mNext;
    return next;
}

// The frame compared is the one given to SetFrame, so that must be called before the frame's work
// asks. A line without "result" gives a JSON null, which differs from nullopt, meaning no line
// yet.
std::optional<json> InputJournal::NetworkResult(const std::string& name) {
    const json* next = Peek();
    if (!next || !next->contains("network") || (*next)["network"] != name || (*next)["f"].get<uint64_t>() != mFrame) return std::nullopt;
    ++mNext;
    return next->value("result", json());
}

void InputJournal::RecordNetworkResult(const std::string& name, const json& result) {
    Write(mFrame, json{{"network", name}, {"result", result}});
}

void InputJournal::CheckState(uint64_t frame, const json& fields) {
    if (mMode == Mode::Record) {
        // Only changes are written: after {"a":1,"b":2}, a frame where a becomes 3 writes
        // {"check":{"a":3}}. The replay merges such lines into mExpectedFields to get the full
        // state back.
        json changed = json::object();
        for (const auto& [key, value] : fields.items())
            if (!mLastFields.contains(key) || mLastFields[key] != value) changed[key] = value;
        if (!changed.empty()) {
            Write(frame, json{{"check", changed}});
            for (const auto& [key, value] : changed.items()) mLastFields[key] = value;
        }
        return;
    }
    if (mMode != Mode::Replay) return;
    // Taken before the divergence test below, because an untaken check line would hold up the
    // cursor for the lines after it.
    if (const json* check = Take("check", frame))
        for (const auto& [key, value] : (*check)["check"].items()) mExpectedFields[key] = value;
    if (!mDivergence.empty()) return;
    for (const auto& [key, value] : mExpectedFields.items()) {
        const json replayed = fields.contains(key) ? fields[key] : json();
        if (replayed != value) return Diverge(frame, key, value, replayed);
    }
    // A field the recording never had also counts as a difference, shown as null on the recorded
    // side.
    for (const auto& [key, value] : fields.items())
        if (!mExpectedFields.contains(key)) return Diverge(frame, key, json(), value);
}

void InputJournal::Diverge(uint64_t frame, const std::string& field, const json& recorded, const json& replayed) {
    std::string path = field;
    json left, right;
    FirstDifference(recorded, replayed, path, left, right);
    // The text also serves as the flag that stops CheckState from comparing again, so one
    // difference is logged per replay.
    mDivergence = "the replay diverges at frame " + std::to_string(frame) + " in " + path + ": recorded " +
                  left.dump(-1, ' ', false, json::error_handler_t::replace) + ", replayed " +
                  right.dump(-1, ' ', false, json::error_handler_t::replace);
    LogError(mDivergence);
}

std::string DigestText(const std::string& text) {
    uint64_t hash = 14695981039346656037ULL;
    // Unsigned, so that bytes above 127 change only the low eight bits in the XOR. The product
    // wraps modulo 2^64, as the hash requires.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Sixteen digits, padded with leading zeros, and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace platform
