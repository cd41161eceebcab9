/*
 * Reads key and value lines into a map and answers lookups from the environment first, then the
 * map, then the caller's fallback. Loading adds to the map without clearing it, so a later file or
 * Set replaces only the keys it names.
 */
#include "platform/DeploymentSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"

namespace platform {

namespace {
std::string Trim(const std::string& text) {
    const char* spaces = " \t\r\n";
    size_t begin = text.find_first_not_of(spaces);
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(spaces);
    return text.substr(begin, end - begin + 1);
}
}  // namespace

bool DeploymentSettings::LoadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path);
    // The type check is needed because a directory can exist and even open as a stream without
    // being readable as text.
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        LogError("cannot read settings file " + path);
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string content = Trim(line);
        // Only a leading '#' marks a comment; one inside a value belongs to the value.
        if (content.empty() || content[0] == '#') continue;
        // Splits at the first '=', so "A = b=c" gives A the value "b=c".
        size_t eq = content.find('=');
        if (eq == std::string::npos) {
            LogWarning("settings file " + path + " line " + std::to_string(lineNumber) + ": no '=' in \"" + content + "\"");
            continue;
        }
        mValues[Trim(content.substr(0, eq))] = Trim(content.substr(eq + 1));
    }
    return true;
}

std::string DeploymentSettings::Get(const std::string& key, const std::string& fallback) const {
    // A variable that is set but empty still wins over the file.
    if (const char* env = std::getenv(("TAPMARCH_" + key).c_str())) return env;
    auto it = mValues.find(key);
    return it != mValues.end() ? it->second : fallback;
}

}  // namespace platform
