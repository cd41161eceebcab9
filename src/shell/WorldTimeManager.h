#pragma once
// The world clock: the device's UTC clock corrected by an offset learnt from a network time
// server (NTP; or, for an http(s) address, the server's Date header). The query runs on one
// background thread (in the browser: the page's fetch, on the main thread); it publishes the
// offset as one atomic value and then sets the completion flag (release), which the main thread
// polls once per frame (acquire).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/Utils.h"

// The NTP transmit time of a server reply in milliseconds since 1900-01-01, or false with the
// reason. Replies that are short, not from a server (mode 4), "kiss" replies (stratum 0) and
// replies with a zero transmit time are refused so that a wrong time never moves the clock.
bool ReadNtpTransmitTime(const std::vector<uint8_t>& reply, uint64_t& msSince1900, std::string& error);

class WorldTimeManager {
public:
    static WorldTimeManager& GetInstance();

    int64_t GetNowTime() const;
    int64_t GetNowTimeSecond() const;

    // Starts a refresh; onFinished runs on the main thread once it has ended. Returns false (and
    // warns) when a refresh is already running; onFinished is then not kept.
    bool UpdateWorldTime(std::function<void()> onFinished = nullptr);
    // Polled once per frame by the persistent initializer: finishes a refresh whose query ended.
    void Update();

    bool isFinished() const { return isGetNetworkDone.load(std::memory_order_acquire); }
    bool IsUpdating() const { return mUpdating; }
    int64_t GetOffsetTime() const { return offsetTime.load(std::memory_order_acquire); }
    bool HasNetworkTime() const;
    DateTime GetNetworkTimeValue() const;

    DateTime GetLocalTime() const;

private:
    WorldTimeManager() = default;
    void GetNetworkTime();
    void GetRemoteTime(std::string host, uint16_t port);
    void QueryServerTime(std::string url);
    // Both sources: a server's time taken (offset kept within a tolerance), or a failure that is
    // retried while retries are left (true) or ends the query (false).
    void TakeNetworkStamp(int64_t networkStamp);
    bool RetryAfterFailure(const std::string& error);
    void FinishUpdate();

    static constexpr int64_t kUnset = INT64_MIN;

    std::atomic<int64_t> offsetTime{0};
    std::atomic<int64_t> networkTime{kUnset};  // clock reading in ms of the last network time taken
    std::atomic<bool> isGetNetworkDone{true};
    std::atomic<int32_t> retryTimes{0};

    bool mUpdating = false;  // main thread: a refresh waits for its query
    std::vector<std::function<void()>> mOnFinished;
};
