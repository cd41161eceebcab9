#pragma once
// Process-wide log with three levels. Every line goes to stderr and the log file at once; hooks
// (the in-game console, the automation channel) receive lines on the main thread only, so lines
// written by a background thread wait in a queue until the main thread pumps it.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <cstdio>

namespace platform {

enum class LogLevel { Log, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Hook = std::function<void(const LogLine&)>;
    using HookId = int;

    static Log& GetInstance();

    // Opens (appends to) the log file; lines before this go to stderr only.
    bool OpenFile(const std::string& path);
    void SetEchoToStderr(bool echo) { mEchoToStderr = echo; }

    void Write(LogLevel level, std::string_view text);

    HookId AddHook(Hook hook);
    void RemoveHook(HookId id);

    // Delivers lines queued by other threads to the hooks; the frame loop calls it every frame.
    void PumpPending();

    // The thread that runs the frame loop; lines from any other thread are queued for the hooks.
    void SetMainThread(std::thread::id id) { mMainThread = id; }

private:
    Log();
    ~Log();
    void DeliverToHooks(const LogLine& line);

    std::mutex mMutex;
    FILE* mFile = nullptr;
    bool mEchoToStderr = true;
    std::thread::id mMainThread;
    std::vector<std::pair<HookId, Hook>> mHooks;
    HookId mNextHookId = 1;
    std::vector<LogLine> mPending;
};

void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace platform
