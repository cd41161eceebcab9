/*
 * Turns play events into JSON lines and appends them to the event file. The public event methods
 * only choose the event name and parameters; Send adds account, channel and time and writes. The
 * file's path doubles as the started flag: Init sets it, Reset clears it, and Send does nothing
 * while it is empty.
 */
#include "services/DataAnalyticsManager.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/Config.h"
#include "shell/Utils.h"
#include "shell/WorldTimeManager.h"

namespace {
constexpr const char* kDeviceIdKey = "ANALYTICS_DEVICE_ID";

bool IsApplicationKey(const std::string& key) {
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}
}  // namespace

DataAnalyticsManager& DataAnalyticsManager::GetInstance() {
    static DataAnalyticsManager instance;
    return instance;
}

void DataAnalyticsManager::Init() {
    // The application key identifies the game to the service; it is checked, never written out.
    platform::LogInfo("DataAnalytics init, channel " + Config::ANALYTICS_CHANNEL);
    // A malformed key only gives a warning; Init goes on and events are still written.
    if (!IsApplicationKey(Config::ANALYTICS_KEY))
        platform::LogWarning("DataAnalytics: the application key (ANALYTICS_KEY) is not 32 hexadecimal digits");
    auto& preferences = platform::Preferences::GetInstance();
    analyticsAccount = preferences.GetString(kDeviceIdKey);
    // With no stored id one is made and saved at once, so later runs report the same account.
    if (analyticsAccount.empty()) {
        analyticsAccount = Utils::RandomString(32);
        preferences.SetString(kDeviceIdKey, analyticsAccount);
        preferences.Save();
    }
    // From here Send writes, so the account must be set before this line and the first event sent
    // after it.
    mEventFile = Config::DATA_ROOT + "analytics.jsonl";
    Send("account", {{"type", "anonymous"}});
    platform::LogInfo("DataAnalytics init done");
}

// The device id stays in the preferences, so the next Init finds the same account.
void DataAnalyticsManager::Reset() {
    analyticsAccount.clear();
    mEventFile.clear();
}

void DataAnalyticsManager::OnMapEvent(const std::string& mapId, const std::string& childMapId) {
    // Both ids travel in one value: map "3" with child "12" is sent as "3|12".
    Send("EnterMap", {{"EnterMap", mapId + "|" + childMapId}});
}

void DataAnalyticsManager::OnEvent(const std::string& eventId, const std::string& eventData) {
    Send(eventId, {{eventId, eventData}});
}

void DataAnalyticsManager::SetLevel(int level) {
    Send("level", {{"level", std::to_string(level)}});
}

void DataAnalyticsManager::OnStageBegin(const std::string& missionId) { Send("mission_begin", {{"mission", missionId}}); }

void DataAnalyticsManager::OnStageCompleted(const std::string& missionId) {
    Send("mission_completed", {{"mission", missionId}});
}

void DataAnalyticsManager::OnStageFail(const std::string& missionId) {
    Send("mission_failed", {{"mission", missionId}, {"cause", ""}});
}

void DataAnalyticsManager::Send(const std::string& kind, const std::map<std::string, std::string>& parameters) {
    if (mEventFile.empty()) return;
    nlohmann::json line{{"event", kind},
                        {"params", parameters},
                        {"account", analyticsAccount},
                        {"channel", Config::ANALYTICS_CHANNEL},
                        {"time_ms", WorldTimeManager::GetInstance().GetNowTime()}};
    // Without indentation the object stays on one line, as line breaks inside strings are escaped.
    // Invalid UTF-8 is replaced; the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Analytics must never disturb play: a failed write is only logged.
    if (!platform::FileSystem::GetInstance().AppendToFile(mEventFile, text))
        platform::LogWarning("analytics event not written: " + mEventFile);
}
