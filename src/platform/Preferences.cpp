#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace platform {

// File form: a JSON object {"key": {"s": "text"}} or {"key": {"f": 1.5}}, one entry per key.
Preferences& Preferences::GetInstance() {
    static Preferences instance;
    return instance;
}

void Preferences::Load(const std::string& path) {
    mPath = path;
    mValues.clear();
    auto text = FileSystem::GetInstance().ReadFile(path);
    if (!text) return;
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        LogError("preferences file " + path + " is not readable; starting with defaults");
        return;
    }
    for (auto& [key, entry] : document.items()) {
        if (entry.is_object() && entry.contains("s") && entry["s"].is_string()) mValues[key] = entry["s"].get<std::string>();
        else if (entry.is_object() && entry.contains("f") && entry["f"].is_number()) mValues[key] = entry["f"].get<float>();
        else LogWarning("preferences: skipped unreadable entry " + key);
    }
}

bool Preferences::Save() {
    if (mPath.empty()) return false;
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : mValues) {
        if (auto* text = std::get_if<std::string>(&value)) document[key] = {{"s", *text}};
        else document[key] = {{"f", std::get<float>(value)}};
    }
    return FileSystem::GetInstance().WriteFileAtomic(mPath, document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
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
