#pragma once
// The two directories the game knows: packaged assets (read-only) and application data (writable).
// Resolved once at start from the options, the executable's place and XDG_DATA_HOME.
#include <string>

namespace platform {

struct AppPaths {
    std::string packagedDir;  // holds AssetBundles/ and settings.ini; no trailing slash
    std::string dataDir;      // saves, copied bundles, preferences, logs; no trailing slash

    // assetsOption/dataOption are the --assets/--data-dir values, empty when not given.
    static AppPaths Resolve(const std::string& assetsOption, const std::string& dataOption);
};

std::string ExecutableDirectory();

}  // namespace platform
