#pragma once
// Build and installation settings. The literal values are fixed here; the deployment values and
// the directory-dependent paths are filled once by Config::Setup at start and never change after.
#include <string>

namespace platform {
class DeploymentSettings;
struct AppPaths;
}  // namespace platform

struct Config {
    static constexpr bool DEBUG = true;
    static constexpr const char* VERSION = "1.0.0";
    static constexpr const char* VERSION_LANGUARE = "ZH";
    static constexpr bool CHECK_HOT_FIX = false;
    static constexpr bool NTP_CHECK_ENBALE = true;
    static constexpr bool CONSOLE_ENABLE = false;
    static constexpr bool CRASH_REPORT_ENABLE = true;
    static constexpr const char* LOG_LEVEL = "log";
    static constexpr const char* VERSION_INFO_FILE_NAME = "Version.xml";
    static constexpr const char* ASSET_BUNDLE_CONFIG_FILE_NAME = "AssetBundleConfig.xml";
    static constexpr const char* STATIC_MAP_DATA_ROOT = "Assets/Game/MapData/";
    static constexpr const char* COMMON_EVENT_DATA_ROOT = "Assets/Game/CommonEvent/";
    static constexpr const char* STATIC_DATA_ROOT = "Assets/Game/Csv/";
    static constexpr const char* DIALOG_PATH_ROOT = "Assets/UI/Prefab/";
    static constexpr const char* IMAGE_PATH_ROOT = "Assets/UI/Image/";
    static constexpr const char* IMAGE_RES_PATH_ROOT = "Assets/Game/Image/";
    static constexpr const char* SOUND_RES_PATH_ROOT = "Assets/Game/Sound/";

    // Deployment settings (settings.ini beside the packaged assets, or TAPMARCH_<KEY>).
    static inline std::string NTP_SERVER_URL;
    static inline std::string AB_KEY;
    static inline std::string AB_SALT;
    static inline std::string AB_IV;
    static inline std::string CRASH_REPORT_ENDPOINT;
    static inline std::string CONTENT_SERVER_URL;
    static inline std::string AD_UNIT_REWARDED;
    static inline std::string AD_UNIT_INTERSTITIAL;
    static inline std::string AD_UNIT_BANNER;
    static inline std::string ANALYTICS_KEY;
    static inline std::string ANALYTICS_CHANNEL;
    static inline std::string LINK_URL;
    // The simulated platform services: the advertising test device and when the local
    // advertising network and store review fail on purpose ("never", "always", "every N").
    static inline std::string AD_TEST_DEVICE_ID;
    static inline std::string AD_LOAD_FAILURE;
    static inline std::string AD_SHOW_FAILURE;
    static inline std::string MOBILE_AD_UNIT_INTERSTITIAL;
    static inline std::string MOBILE_AD_LOAD_FAILURE;
    static inline std::string REVIEW_REQUEST_FAILURE;
    static inline std::string REVIEW_LAUNCH_FAILURE;

    // The inspector overlay (F12) and the author tools: DEBUG_TOOLS = on in settings.ini, or
    // --debug-tools. Off in a player's build.
    static inline bool DEBUG_TOOLS = false;

    // Directories, each ending in "/".
    static inline std::string PACKAGED_ROOT;
    static inline std::string DATA_ROOT;
    static inline std::string STREAMING_ASSET_BUNDLE_ROOT;
    static inline std::string PERSISTENT_ASSET_BUNDLE_ROOT;
    static inline std::string SAVE_DATA_ROOT;

    static void Setup(const platform::AppPaths& paths, const platform::DeploymentSettings& settings);
};
