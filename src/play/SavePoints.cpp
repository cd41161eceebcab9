/*
 * Decides when progress is written, gathers it into one batch and handles the outcome. The
 * repeating timer and the one-shot check after the event queue empties both end in
 * CheckSaveData(false), which may skip; a forced call goes straight to writing. The map data,
 * global data, player and event queue add their parts to the batch before a single Commit. The
 * failure count and last failure kind link one attempt to the next: they lift the minimum interval
 * and decide whether a dialog appears.
 */
#include "play/SavePoints.h"

#include "events/EventExecManager.h"
#include "events/EventQueueState.h"
#include "map/MapDataManager.h"
#include "map/SaveFileName.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "play/IMapDialogPresenter.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/GameConfig.h"
#include "shell/SchedulerManager.h"
#include "shell/Utils.h"

namespace {
const char* FailureName(platform::WriteFailure failure) {
    switch (failure) {
        case platform::WriteFailure::NONE: return "";
        case platform::WriteFailure::NO_SPACE: return "no_space";
        case platform::WriteFailure::READ_ONLY: return "read_only";
        case platform::WriteFailure::OTHER: break;
    }
    return "other";
}
}  // namespace

void SavePoints::Start() {
    // A second Start while the timer is held changes nothing, so two periodic checks never run
    // side by side.
    if (!mSaveTimer)
        mSaveTimer = SchedulerManager::GetInstance().Scheduler(Callback::Bind<&SavePoints::OnSaveTimer>(this), GameConfig::SAVE_DATA_INTERVAL_TIME, -1);
}

void SavePoints::Stop() {
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    scheduler.Cancel(mSaveTimer);
    scheduler.Cancel(mCheckTimer);
}

void SavePoints::OnSaveTimer() { CheckSaveData(false); }

void SavePoints::OnAllEventsFinished() {
    // The queue can run empty several times before the check runs; they share the one pending
    // check.
    if (mCheckTimer) return;
    mCheckTimer = SchedulerManager::GetInstance().SchedulerOnce(Callback::Bind<&SavePoints::OnCheckTimer>(this), 0);
}

void SavePoints::OnCheckTimer() {
    // Emptied first, so that the next time the queue runs empty a new check can be scheduled.
    mCheckTimer = Callback();
    CheckSaveData(false);
}

std::string SavePoints::EventStatePath() { return Config::SAVE_DATA_ROOT + std::string(SaveFileName::kEventStateFile); }

int SavePoints::RestoreEvents(const std::string& mapId) {
    auto& files = platform::FileSystem::GetInstance();
    const std::string path = EventStatePath();
    // Zero is returned both when a directory at this path was moved aside and when nothing is
    // saved there; neither logs a warning here.
    if (files.MoveAsideDirectory(path) || !files.Exists(path)) return 0;
    std::optional<std::string> text = files.IsDirectory(path) ? std::nullopt : files.ReadFile(path);
    // With exceptions switched off, broken text parses to a discarded value. An unreadable file
    // gives a null value instead, so the check below catches both.
    platform::Json saved = text ? platform::Json::parse(*text, nullptr, false) : platform::Json();
    if (saved.is_discarded() || !saved.is_object()) {
        platform::LogWarning("保存的事件进度无法读取，已丢弃:" + path);
        return 0;
    }
    int restored = EventQueueState::Restore(saved, mapId);
    if (restored) platform::LogInfo("继续保存时进行中的事件:" + std::to_string(restored));
    return restored;
}

void SavePoints::SaveEventsInto(platform::AtomicWriteBatch& batch) {
    const std::string path = EventStatePath();
    platform::Json queue = EventQueueState::Capture(MapDataManager::GetInstance().GetMapId());
    // With nothing to capture, an older event file is removed in the same batch; left behind, it
    // would bring finished events back at the next restore.
    if (!queue.is_null()) batch.Add(path, queue.dump());
    else if (platform::FileSystem::GetInstance().Exists(path)) batch.Remove(path);
}

bool SavePoints::CheckSaveData(bool force) {
    EventExecManager& events = EventExecManager::GetInstance();
    if (!force) {
        if (!events.IsInited()) {
            platform::LogInfo("存档忽略：事件管理器未初始化");
            // A skipped check returns true because nothing was attempted. It leaves the failure
            // count alone, so LastSaveFailed can still be true.
            return true;
        }
        // A clock set back makes the difference negative: that counts as time gone by, so
        // saving goes on until the clock has caught up. After a failure the next check retries.
        int64_t elapsed = Utils::DateTimeNow() - mLastSaveMapTime;
        // The interval is in seconds and the clock difference in milliseconds, hence the factor:
        // an interval of 60 would skip anything under 60000.
        if (mFailures == 0 && elapsed >= 0 && static_cast<float>(elapsed) < GameConfig::SAVE_DATA_INTERVAL_TIME * 1000.0f) {
            platform::LogInfo("存档忽略：时间小于最小间隔");
            return true;
        }
    }
    // Stamped before the commit and for forced saves too, so a forced save also pushes back the
    // next unforced one. A failed attempt is stamped as well, but the failure count then lifts the
    // interval.
    mLastSaveMapTime = Utils::DateTimeNow();
    // One set: the map, the global variables and the player, in the game's order.
    platform::AtomicWriteBatch batch;
    MapDataManager& data = MapDataManager::GetInstance();
    data.SaveMapDataInto(batch);
    data.SaveGlobalMapDataInto(batch);
    UserModel::GetInstance().SaveInto(batch);
    // A running event is saved with the set: its progress matches the rest of the save point.
    SaveEventsInto(batch);
    platform::CommitResult result = batch.Commit();
    // Counts attempts, failed ones included; the automation state reports it under that name.
    ++mSaves;
    if (result.ok) {
        if (mFailures > 0) platform::LogInfo("存档已恢复");
        mFailures = 0;
        mLastFailure = platform::WriteFailure::NONE;
        mLastError.clear();
        return true;
    }
    TellFailure(result);
    return false;
}

void SavePoints::TellFailure(const platform::CommitResult& result) {
    // Must be worked out before the two fields below change. A new kind of failure counts as a new
    // run: NO_SPACE, NO_SPACE, READ_ONLY opens a dialog on the first and third, while the tip
    // shows on all three.
    const bool firstOfRun = mFailures == 0 || result.failure != mLastFailure;
    ++mFailures;
    mLastFailure = result.failure;
    mLastError = result.error;
    platform::LogError("存档失败:" + result.error);
    mTell(kFailedTip);
    if (!firstOfRun) return;
    // Any other kind of failure gets only the tip and the log line.
    if (result.failure == platform::WriteFailure::NO_SPACE) IMapDialogPresenter::Pop(kDiskFullText, nullptr);
    else if (result.failure == platform::WriteFailure::READ_ONLY) IMapDialogPresenter::Pop(kReadOnlyText, nullptr);
}

void SavePoints::FillAutomationState(platform::Json& state) const {
    state["saves"] = {{"attempts", mSaves},
                      {"failed_in_a_row", mFailures},
                      {"failure", FailureName(mLastFailure)},
                      {"error", mLastError}};
}
