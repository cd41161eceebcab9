/*
 * Writes lines to stderr and an optional log file under a mutex, and hands them to hooks on the
 * main thread. Lines from other threads wait in mPending, which Write fills and PumpPending
 * empties. In both paths the hooks run after the mutex is released.
 */
#include "platform/Log.h"

#include <ctime>
#include <filesystem>

namespace platform {

namespace {
constexpr std::uintmax_t kMaxLogFileBytes = 4u << 20;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

Log& Log::GetInstance() {
    static Log instance;
    return instance;
}

// The thread that first calls GetInstance counts as the main thread until SetMainThread names
// another.
Log::Log() : mMainThread(std::this_thread::get_id()) {}

Log::~Log() {
    if (mFile) std::fclose(mFile);
}

bool Log::OpenFile(const std::string& path) {
    std::lock_guard lock(mMutex);
    if (mFile) std::fclose(mFile);
    // One earlier generation is kept, so the file cannot grow without end across runs.
    std::error_code ec;
    // On failure, as for a file that does not exist yet, file_size returns the largest value, so
    // the size test alone would pass; ec has to be checked after it.
    if (std::filesystem::file_size(path, ec) > kMaxLogFileBytes && !ec)
        std::filesystem::rename(path, path + ".1", ec);
    mFile = std::fopen(path.c_str(), "a");
    return mFile != nullptr;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    bool onMainThread = std::this_thread::get_id() == mMainThread;
    {
        std::lock_guard lock(mMutex);
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
        if (mEchoToStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
        if (mFile) {
            std::fprintf(mFile, "%s [%s] %s\n", stamp, LogLevelName(level), line.text.c_str());
            std::fflush(mFile);
        }
        if (!onMainThread) {
            mPending.push_back(std::move(line));
            return;
        }
    }
    // The mutex is released by now: a hook that logs comes back into Write, and one thread cannot
    // lock a std::mutex twice.
    DeliverToHooks(line);
}

void Log::DeliverToHooks(const LogLine& line) {
    // A hook may add or remove hooks (a console opening): walk by index and call a copy, so a
    // reallocation of the list cannot pull the running hook away.
    for (size_t i = 0; i < mHooks.size(); ++i) {
        Hook hook = mHooks[i].second;
        hook(line);
    }
}

Log::HookId Log::AddHook(Hook hook) {
    HookId id = mNextHookId++;
    mHooks.emplace_back(id, std::move(hook));
    return id;
}

void Log::RemoveHook(HookId id) {
    std::erase_if(mHooks, [id](const auto& entry) { return entry.first == id; });
}

void Log::PumpPending() {
    std::vector<LogLine> pending;
    {
        std::lock_guard lock(mMutex);
        if (mPending.empty()) return;
        // Swapping takes the whole queue under a short lock; lines queued while the hooks run wait
        // for the next pump.
        pending.swap(mPending);
    }
    for (const LogLine& line : pending) DeliverToHooks(line);
}

void LogInfo(std::string_view text) { Log::GetInstance().Write(LogLevel::Log, text); }
void LogWarning(std::string_view text) { Log::GetInstance().Write(LogLevel::Warning, text); }
void LogError(std::string_view text) { Log::GetInstance().Write(LogLevel::Error, text); }

}  // namespace platform
