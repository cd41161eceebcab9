#pragma once
// The persistent preferences store: text and float values by key in one file of the data
// directory, rewritten atomically on Save. Keys and text values may hold any characters.
#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace platform {

class AtomicWriteBatch;

class Preferences {
public:
    static Preferences& GetInstance();

    // Loads the file (a missing file is an empty store; an unreadable line is skipped and logged).
    // A file that cannot be read, or is missing beside its last good copy (path + ".bak", written
    // with it at every Save), falls back to that copy; the unreadable file is kept, never deleted.
    void Load(const std::string& path);
    // Writes every value; false (logged) when the write failed, the old file is then intact.
    bool Save();
    // The same writes as part of a larger set (a save point committed as one). Needs a loaded path.
    void SaveInto(AtomicWriteBatch& batch) const;
    bool HasPath() const { return !mPath.empty(); }

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

private:
    Preferences() = default;
    std::string mPath;
    std::map<std::string, std::variant<std::string, float>> mValues;
};

}  // namespace platform
