/*
 * Fills the process-wide settings from two sources: deployment values looked up by key, and
 * directory paths built from the application's folders. Everything lands in static members of
 * Config, so Setup has to run before other code reads them; until then the strings are empty and
 * DEBUG_TOOLS is false.
 */
#include "shell/Config.h"

#include <utility>

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"

void Config::Setup(const platform::AppPaths& paths, const platform::DeploymentSettings& settings) {
    const std::pair<const char*, std::string*> deploymentSettings[] = {
        {"NTP_SERVER_URL", &NTP_SERVER_URL},     {"AB_KEY", &AB_KEY},
        {"AB_SALT", &AB_SALT},                   {"AB_IV", &AB_IV},
        {"CRASH_REPORT_ENDPOINT", &CRASH_REPORT_ENDPOINT}, {"CONTENT_SERVER_URL", &CONTENT_SERVER_URL},
        {"AD_UNIT_REWARDED", &AD_UNIT_REWARDED}, {"AD_UNIT_INTERSTITIAL", &AD_UNIT_INTERSTITIAL},
        {"AD_UNIT_BANNER", &AD_UNIT_BANNER},     {"ANALYTICS_KEY", &ANALYTICS_KEY},
        {"ANALYTICS_CHANNEL", &ANALYTICS_CHANNEL}, {"LINK_URL", &LINK_URL},
        {"AD_TEST_DEVICE_ID", &AD_TEST_DEVICE_ID}, {"AD_LOAD_FAILURE", &AD_LOAD_FAILURE},
        {"AD_SHOW_FAILURE", &AD_SHOW_FAILURE},   {"MOBILE_AD_UNIT_INTERSTITIAL", &MOBILE_AD_UNIT_INTERSTITIAL},
        {"MOBILE_AD_LOAD_FAILURE", &MOBILE_AD_LOAD_FAILURE},
        {"REVIEW_REQUEST_FAILURE", &REVIEW_REQUEST_FAILURE}, {"REVIEW_LAUNCH_FAILURE", &REVIEW_LAUNCH_FAILURE},
    };
    for (const auto& [key, value] : deploymentSettings) *value = settings.Get(key);
    const std::string debugTools = settings.Get("DEBUG_TOOLS", "off");
    // The comparison is exact, so a value of "ON" leaves the tools off.
    DEBUG_TOOLS = debugTools == "on" || debugTools == "true" || debugTools == "1";

    // The two roots come first because the later paths extend them: a dataDir of "/d" gives "/d/",
    // then "/d/SaveData/".
    PACKAGED_ROOT = paths.packagedDir + "/";
    DATA_ROOT = paths.dataDir + "/";
    STREAMING_ASSET_BUNDLE_ROOT = PACKAGED_ROOT + "AssetBundles/";
    PERSISTENT_ASSET_BUNDLE_ROOT = DATA_ROOT + "AssetBundles/";
    SAVE_DATA_ROOT = DATA_ROOT + "SaveData/";
}
