/*
 * Keeps two records of the buffs in step: user.buffs, which maps a buff id to its start second,
 * and mBadges, the row of badges in order of creation. Add and Remove change both, Load makes the
 * badges from the player record, and a timer runs Refresh to update the countdowns and take out
 * what has ended. A buff ends at its start plus continueTime; one whose continueTime is zero or
 * less has no end. Init has to come before Load and Add for badges to appear.
 */
#include "play/MapBuffs.h"

#include <algorithm>

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "play/BuffController.h"
#include "player/BuffClearType.h"
#include "player/UserModel.h"
#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"

using platform::ui::Node;

namespace {
constexpr float kBuffSpacing = 8.0f;
}  // namespace

void MapBuffs::Init(Node* root, Node* badgeTemplate) {
    mRoot = root;
    mTemplate = badgeTemplate;
}

void MapBuffs::Start() {
    // One handle is kept, so a second timer from a repeated Start would leave the first beyond the
    // reach of Stop.
    if (!mRefreshTimer) mRefreshTimer = SchedulerManager::GetInstance().Scheduler(Callback::Bind<&MapBuffs::Refresh>(this), 1.0f, -1);
}

void MapBuffs::Stop() {
    // The timer is bound to this object, so the destructor comes here too; otherwise Refresh could
    // run on a destroyed object.
    SchedulerManager::GetInstance().Cancel(mRefreshTimer);
}

BuffController* MapBuffs::Find(const std::string& buffId) const {
    for (const auto& [id, badge] : mBadges)
        if (id == buffId) return badge;
    return nullptr;
}

// Returns null when no badge can be made; Add and Load then keep the buff without one. The row
// holds the cloned node, while mBadges has a bare pointer to its behaviour, so a badge's node and
// its entry must go together, as in Remove.
BuffController* MapBuffs::Create(const StaticData::Static_Buff_t& row) {
    if (!mRoot || !mTemplate) return nullptr;
    std::shared_ptr<Node> view = mTemplate->Clone();
    view->SetName("Buff_" + row.id);
    view->localPosition = {0, 0};
    view->scale = {1, 1};
    view->Show();
    mRoot->AddChild(view);
    auto* badge = view->GetBehaviour<BuffController>();
    if (!badge) {
        // The clone already stands in the row, so it has to be taken out again.
        view->Destroy();
        return nullptr;
    }
    badge->InitBuff(row);
    mBadges.emplace_back(row.id, badge);
    Layout();
    return badge;
}

void MapBuffs::Layout() {
    float x = 0;
    for (const auto& entry : mBadges) {
        Node* view = entry.second->GetNode();
        if (!view) continue;
        // Positions are centres: two badges 60 wide stand at x 30 and at 60 + 8 + 30 = 98.
        view->localPosition = {x + view->size.x / 2, 0};
        x += view->size.x + kBuffSpacing;
    }
}

void MapBuffs::Add(const std::string& buffId) {
    const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(buffId);
    if (!row) return;
    int64_t now = WorldTimeManager::GetInstance().GetNowTimeSecond();
    UserModel& user = UserModel::GetInstance();
    if (BuffController* badge = Find(buffId)) {
        // Adding a timed buff again restarts it at full length; a lasting one has no clock to
        // restart and its record stays as it is.
        if (row->continueTime > 0) {
            badge->UpdateContinueTime(row->continueTime);
            user.AddBuff(buffId, now);
        }
    } else {
        if (BuffController* created = Create(*row); created && row->continueTime > 0) created->UpdateContinueTime(row->continueTime);
        user.AddBuff(buffId, now);
    }
    mTell("获得" + row->name + "状态");
}

void MapBuffs::Remove(const std::string& buffId) {
    // Comes before the search for a badge, because a buff may be held without one.
    UserModel::GetInstance().RemoveBuff(buffId);
    auto it = std::find_if(mBadges.begin(), mBadges.end(), [&](const auto& entry) { return entry.first == buffId; });
    if (it == mBadges.end()) return;
    if (Node* view = it->second->GetNode()) view->Destroy();
    mBadges.erase(it);
    Layout();
}

void MapBuffs::Load() {
    UserModel& user = UserModel::GetInstance();
    int64_t now = WorldTimeManager::GetInstance().GetNowTimeSecond();
    // A copy, because RemoveBuff takes entries out of user.buffs while the loop runs.
    std::vector<std::pair<std::string, int64_t>> buffs(user.buffs.begin(), user.buffs.end());
    for (const auto& [id, start] : buffs) {
        const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(id);
        if (!row) {
            user.RemoveBuff(id);
            continue;
        }
        int64_t left = TimeLeft(id, *row, now);
        // Exactly 0 seconds left counts as ended here, whereas Refresh still shows 0 and ends the
        // buff below it.
        if (row->continueTime <= 0 || left > 0) {
            BuffController* badge = Find(id);
            if (!badge) badge = Create(*row);
            if (badge && row->continueTime > 0) badge->UpdateContinueTime(left);
        } else {
            user.RemoveBuff(id);
        }
    }
}

// An id the player does not hold gives -1, which the callers read as ended. They test continueTime
// themselves, since the result says nothing about a lasting buff.
int64_t MapBuffs::TimeLeft(const std::string& buffId, const StaticData::Static_Buff_t& row, int64_t now) {
    UserModel& user = UserModel::GetInstance();
    auto it = user.buffs.find(buffId);
    if (it == user.buffs.end()) return -1;
    if (it->second > now) {
        // The clock went back: what is left never exceeds the full duration, and the buff then
        // runs on the clock as it now stands.
        int64_t left = std::min<int64_t>(it->second + row.continueTime - now, row.continueTime);
        // Start 1000, duration 60 and now 900 would leave 160 seconds; capped to 60, the start
        // becomes 900 + 60 - 60 = 900.
        it->second = now + left - row.continueTime;
        user.isChanged = true;
    }
    return it->second + row.continueTime - now;
}

void MapBuffs::ClearMapBuffs() {
    // The ids are collected first because Remove changes user.buffs.
    std::vector<std::string> ids;
    for (const auto& entry : UserModel::GetInstance().buffs) ids.push_back(entry.first);
    for (const std::string& id : ids) {
        const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(id);
        // An id without a table row has no reset type to ask for, so it goes as well.
        if (!row || row->resetType == static_cast<int32_t>(BuffClearType::EXIT_CLEAR)) Remove(id);
    }
}

void MapBuffs::Refresh() {
    int64_t now = WorldTimeManager::GetInstance().GetNowTimeSecond();
    UserModel& user = UserModel::GetInstance();
    // Labels first, without copying the buffs; a copy only on the rare second a buff ends.
    bool anyEnded = false;
    for (const auto& [id, start] : user.buffs) {
        const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(id);
        if (!row || row->continueTime <= 0) continue;
        int64_t left = TimeLeft(id, *row, now);
        BuffController* badge = Find(id);
        if (left >= 0) {
            if (badge) badge->UpdateContinueTime(left);
        } else if (badge) {
            anyEnded = true;
        }
    }
    if (!anyEnded) return;
    std::vector<std::pair<std::string, int64_t>> buffs(user.buffs.begin(), user.buffs.end());
    for (const auto& [id, start] : buffs) {
        const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(id);
        // The loop above has already moved any start that lay ahead of now, so the plain sum gives
        // what TimeLeft would.
        if (row && row->continueTime > 0 && start + row->continueTime - now < 0 && Find(id)) Remove(id);
    }
}

void MapBuffs::FillAutomationState(platform::Json& state) const {
    platform::Json buffs = platform::Json::array();
    for (const auto& [id, badge] : mBadges) buffs.push_back({{"id", id}, {"name", badge->NameText()}, {"left", badge->LeftTimeText()}});
    state["buffs"] = std::move(buffs);
}
