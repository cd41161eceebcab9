#pragma once
// When progress is written, and what the player is told when it could not be: the periodic
// check every SAVE_DATA_INTERVAL_TIME seconds, the check one frame after the event queue ran
// empty, and the forced saves (map loaded, map left, focus lost, quit). A save writes every
// changed file of the save point as one set: the current map's runtime state, the global
// variables, the player record, the preferences and the running event's progress.
//
// A save that fails keeps every change mark, so the next save point writes the same again; the
// periodic check then skips its minimum interval. The player gets a tip, and a dialog (once per
// run of failures) when the disk is full or the folder cannot be written.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/AutomationChannel.h"
#include "platform/SaveJournal.h"
#include "shell/Callback.h"

namespace platform {
class AtomicWriteBatch;
}

class SavePoints {
public:
    static constexpr const char* kFailedTip = "存档失败，将在下次存档时重试";
    static constexpr const char* kDiskFullText = "存储空间已满，进度无法保存。请清理空间后继续游戏，游戏会自动重试。";
    static constexpr const char* kReadOnlyText = "存档文件夹无法写入，进度无法保存。请检查文件夹权限，游戏会自动重试。";

    // tell shows a tip on the map (recorded with the map's other tips).
    explicit SavePoints(std::function<void(const std::string&)> tell) : mTell(std::move(tell)) {}
    SavePoints(const SavePoints&) = delete;
    SavePoints& operator=(const SavePoints&) = delete;
    ~SavePoints() { Stop(); }

    // The periodic check.
    void Start();
    void Stop();

    // The save throttle. False only when a save was attempted and not written.
    bool CheckSaveData(bool force);
    // Queues the events that ran when the last save was taken, if they belong to mapId (not
    // started yet: EventExecManager::StartQueued). Returns how many.
    static int RestoreEvents(const std::string& mapId);
    // The event queue ran empty: one save check on the next frame.
    void OnAllEventsFinished();
    bool LastSaveFailed() const { return mFailures > 0; }

    void FillAutomationState(platform::Json& state) const;

private:
    static std::string EventStatePath();
    static void SaveEventsInto(platform::AtomicWriteBatch& batch);
    void OnSaveTimer();
    void OnCheckTimer();
    void TellFailure(const platform::CommitResult& result);

    std::function<void(const std::string&)> mTell;
    Callback mSaveTimer;
    Callback mCheckTimer;
    int64_t mLastSaveMapTime = 0;
    int mSaves = 0;
    int mFailures = 0;  // failed saves in a row
    platform::WriteFailure mLastFailure = platform::WriteFailure::NONE;
    std::string mLastError;
};
