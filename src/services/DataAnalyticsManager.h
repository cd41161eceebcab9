#pragma once
// Reports play to the analytics service. The local stand-in of the service appends one JSON line
// per event to analytics.jsonl in the data directory; the player is an anonymous account named by
// a device id kept in the preferences.
#include <map>
#include <string>

class DataAnalyticsManager {
public:
    static DataAnalyticsManager& GetInstance();

    // Starts the service with the deployment's channel; events before Init are dropped.
    void Init();
    void OnMapEvent(const std::string& mapId, const std::string& childMapId);
    void OnEvent(const std::string& eventId, const std::string& eventData);
    void SetLevel(int level);
    void OnStageBegin(const std::string& missionId);
    void OnStageCompleted(const std::string& missionId);
    void OnStageFail(const std::string& missionId);

    const std::string& AccountId() const { return analyticsAccount; }
    // Back to the state before Init: events are dropped again (a test that started the service
    // stops it, so no later test writes into its removed directory).
    void Reset();

private:
    DataAnalyticsManager() = default;
    void Send(const std::string& kind, const std::map<std::string, std::string>& parameters);

    std::string analyticsAccount;
    std::string mEventFile;
};
