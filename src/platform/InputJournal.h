#pragma once
// Record and replay: every input the game reads, one JSON object per line with its frame number.
// Recording writes the lines as the inputs arrive; a replay reads them back in the same order and
// gives each to the game at the same point, so that a run is repeated exactly. The format is in
// docs/automation.md ("Record and replay").
//
// The frame loop (Application) records and replays the frames, pointer, keys, focus, automation
// lines and the quit; the device clock's readings are held per frame and recorded; the world
// clock's network result is taken through NetworkResult. After every frame the watched state
// fields are compared with the recording; the first difference is the divergence.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class InputJournal {
public:
    enum class Mode { Off, Record, Replay };

    static InputJournal& GetInstance();

    // Opens FILE and writes the header (format, seed, and the settings in `settings` that change
    // what the game does). False with error when it cannot be written.
    bool StartRecording(const std::string& path, uint64_t seed, const nlohmann::json& settings, std::string& error);
    // The header's settings of a recording (an empty object when it has none or is no recording),
    // read before the game starts so that the replay runs with them.
    static nlohmann::json ReadSettings(const std::string& path);
    // Reads the whole recording; false with error for a missing, unreadable or foreign file.
    bool StartReplay(const std::string& path, std::string& error);
    void Stop();
    Mode GetMode() const { return mMode; }
    bool Recording() const { return mMode == Mode::Record; }
    bool Replaying() const { return mMode == Mode::Replay; }
    uint64_t Seed() const { return mSeed; }

    // --- recording: one line each, stamped with the frame number ---
    void Write(uint64_t frame, nlohmann::json entry);

    // --- replay: a cursor over the recorded lines ---
    // The next line, or nullptr at the end.
    const nlohmann::json* Peek() const { return mNext < mEntries.size() ? &mEntries[mNext] : nullptr; }
    // The next line if it holds key (and is for frame, when given); the cursor moves past it.
    const nlohmann::json* Take(const char* key, std::optional<uint64_t> frame = std::nullopt);
    void Skip() { ++mNext; }

    // A seam's result that comes from outside (the network): recorded as {"network": name,
    // "result": ...}; in a replay the recorded result for this frame, or nullopt while the
    // recording has none yet (the seam then waits, as the real query would).
    std::optional<nlohmann::json> NetworkResult(const std::string& name);
    void RecordNetworkResult(const std::string& name, const nlohmann::json& result);
    // The frame being run (the frame loop sets it), which the seams' lines are stamped with.
    void SetFrame(uint64_t frame) { mFrame = frame; }

    // The watched state, one value per field ("player.properties"): recording writes the fields
    // that changed since the last frame; a replay compares them with the recording. The first
    // difference is kept (Divergence) and logged.
    void CheckState(uint64_t frame, const nlohmann::json& fields);
    const std::string& Divergence() const { return mDivergence; }

private:
    InputJournal() = default;
    void Reset();
    void Diverge(uint64_t frame, const std::string& field, const nlohmann::json& recorded, const nlohmann::json& replayed);

    Mode mMode = Mode::Off;
    uint64_t mSeed = 0;
    std::ofstream mOut;
    std::vector<nlohmann::json> mEntries;
    size_t mNext = 0;
    uint64_t mFrame = 0;
    nlohmann::json mLastFields = nlohmann::json::object();     // the watched fields as last recorded or replayed
    nlohmann::json mExpectedFields = nlohmann::json::object();  // replay: the fields as the recording has them
    std::string mDivergence;
};

// FNV-1a of the text, as 16 hexadecimal digits: the digest printed at the end of both runs.
std::string DigestText(const std::string& text);

}  // namespace platform
