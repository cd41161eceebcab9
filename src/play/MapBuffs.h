#pragma once
// The player's buffs on the map screen, one badge each in a row: adding and removing them, the
// badges rebuilt from the player record, the countdown once a second that ends timed buffs, and
// the buffs that end when the map is left.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AutomationChannel.h"
#include "shell/Callback.h"

namespace platform::ui {
class Node;
}
namespace StaticData {
struct Static_Buff_t;
}
class BuffController;

class MapBuffs {
public:
    // tell shows a tip on the map (recorded with the map's other tips).
    explicit MapBuffs(std::function<void(const std::string&)> tell) : mTell(std::move(tell)) {}
    MapBuffs(const MapBuffs&) = delete;
    MapBuffs& operator=(const MapBuffs&) = delete;
    ~MapBuffs() { Stop(); }

    // The row the badges stand in and the badge they are cloned from (either may be missing:
    // then no badges are shown).
    void Init(platform::ui::Node* root, platform::ui::Node* badgeTemplate);
    // The countdown.
    void Start();
    void Stop();

    void Add(const std::string& buffId);
    void Remove(const std::string& buffId);
    // Badges for the player's buffs; those that ended meanwhile or name no buff are dropped.
    void Load();
    // Removes the buffs that end when the map is left.
    void ClearMapBuffs();
    // Once a second: the badges' time left, and the end of timed buffs.
    void Refresh();

    void FillAutomationState(platform::Json& state) const;

private:
    BuffController* Find(const std::string& buffId) const;
    // Seconds left of a timed buff, never more than its full duration (the start time moves when
    // the clock was set back).
    static int64_t TimeLeft(const std::string& buffId, const StaticData::Static_Buff_t& row, int64_t now);
    BuffController* Create(const StaticData::Static_Buff_t& row);
    void Layout();

    std::function<void(const std::string&)> mTell;
    platform::ui::Node* mRoot = nullptr;
    platform::ui::Node* mTemplate = nullptr;
    std::vector<std::pair<std::string, BuffController*>> mBadges;
    Callback mRefreshTimer;
};
