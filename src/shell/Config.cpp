#include "shell/Config.h"

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"

void Config::Setup(const platform::AppPaths& paths, const platform::DeploymentSettings& settings) {
    NTP_SERVER_URL = settings.Get("NTP_SERVER_URL");
    AB_KEY = settings.Get("AB_KEY");
    AB_SALT = settings.Get("AB_SALT");
    AB_IV = settings.Get("AB_IV");
    CRASH_REPORT_ENDPOINT = settings.Get("CRASH_REPORT_ENDPOINT");
    CONTENT_SERVER_URL = settings.Get("CONTENT_SERVER_URL");
    AD_UNIT_REWARDED = settings.Get("AD_UNIT_REWARDED");
    AD_UNIT_INTERSTITIAL = settings.Get("AD_UNIT_INTERSTITIAL");
    AD_UNIT_BANNER = settings.Get("AD_UNIT_BANNER");
    ANALYTICS_KEY = settings.Get("ANALYTICS_KEY");
    ANALYTICS_CHANNEL = settings.Get("ANALYTICS_CHANNEL");
    LINK_URL = settings.Get("LINK_URL");

    PACKAGED_ROOT = paths.packagedDir + "/";
    DATA_ROOT = paths.dataDir + "/";
    STREAMING_ASSET_BUNDLE_ROOT = PACKAGED_ROOT + "AssetBundles/";
    PERSISTENT_ASSET_BUNDLE_ROOT = DATA_ROOT + "AssetBundles/";
    SAVE_DATA_ROOT = DATA_ROOT + "SaveData/";
}
