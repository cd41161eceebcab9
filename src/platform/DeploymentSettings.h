#pragma once
// Values that differ per deployment (hosts, keys, ids). They come from settings.ini shipped beside
// the packaged assets; an environment variable TAPMARCH_<KEY> overrides any single one.
#include <map>
#include <string>

namespace platform {

class DeploymentSettings {
public:
    // Reads "KEY = value" lines ('#' starts a comment). A missing file leaves only the environment.
    // Returns false (and logs) when the file exists but cannot be read.
    bool LoadFile(const std::string& path);
    void Set(const std::string& key, const std::string& value) { mValues[key] = value; }

    // The environment override wins over the file; the fallback covers a key set nowhere.
    std::string Get(const std::string& key, const std::string& fallback = "") const;

private:
    std::map<std::string, std::string> mValues;
};

}  // namespace platform
