#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace platform {

// File form: a JSON object {"key": {"s": "text"}} or {"key": {"f": 1.5}}, one entry per key.
Preferences& Preferences::GetInstance() {
    static Preferences instance;
    return instance;
}

namespace {
std::string BackupPath(const std::string& path) { return path + ".bak"; }

std::optional<nlohmann::json> ReadDocument(const std::string& path) {
    auto text = FileSystem::GetInstance().ReadFile(path);
    if (!text) return std::nullopt;
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) return std::nullopt;
    return document;
}
}  // namespace

void Preferences::Load(const std::string& path) {
    mPath = path;
    mValues.clear();
    if (path.empty()) return;  // a store without a file
    auto& files = FileSystem::GetInstance();
    // A folder in either place would refuse every later save.
    files.MoveAsideDirectory(path);
    files.MoveAsideDirectory(BackupPath(path));
    const bool present = files.Exists(path);
    std::optional<nlohmann::json> document = present ? ReadDocument(path) : std::nullopt;
    const bool restore = !document && (present || files.Exists(BackupPath(path)));
    if (restore && (present || files.Exists(BackupPath(path)))) {
        // The store holds the map start times: fall back to the last good copy, and keep the
        // unreadable file (a second name while the copy is written back, else moved aside).
        document = ReadDocument(BackupPath(path));
        if (present) {
            std::string kept = files.KeepUnreadable(path, !document);
            if (!kept.empty()) LogError("preferences file " + path + " is not readable; kept as " + kept);
        }
        if (!document) {
            LogError("preferences file " + path + " and its copy are not readable; starting with defaults");
            return;
        }
        LogError("preferences restored from " + BackupPath(path));
    }
    if (!document) return;
    for (auto& [key, entry] : document->items()) {
        if (entry.is_object() && entry.contains("s") && entry["s"].is_string()) mValues[key] = entry["s"].get<std::string>();
        else if (entry.is_object() && entry.contains("f") && entry["f"].is_number()) mValues[key] = entry["f"].get<float>();
        else LogWarning("preferences: skipped unreadable entry " + key);
    }
    if (restore) Save();  // the file is good again before anything else happens
}

bool Preferences::Save() {
    if (mPath.empty()) return false;
    AtomicWriteBatch batch;
    SaveInto(batch);
    return batch.Commit().ok;
}

void Preferences::SaveInto(AtomicWriteBatch& batch) const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : mValues) {
        if (auto* text = std::get_if<std::string>(&value)) document[key] = {{"s", *text}};
        else document[key] = {{"f", std::get<float>(value)}};
    }
    std::string text = document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    // The file and its last good copy, in the same set.
    batch.Add(mPath, text);
    batch.Add(BackupPath(mPath), text);
}

bool Preferences::HasKey(const std::string& key) const { return mValues.count(key) != 0; }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto* number = std::get_if<float>(&it->second);
    return number ? *number : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) { mValues[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { mValues[key] = value; }
void Preferences::DeleteKey(const std::string& key) { mValues.erase(key); }
void Preferences::DeleteAll() { mValues.clear(); }

}  // namespace platform
