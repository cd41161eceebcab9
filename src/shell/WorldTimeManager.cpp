/*
 * Keeps the offset between the device clock and a network time, and runs the waiting callbacks
 * when a refresh ends. UpdateWorldTime resets the state and starts a query, which by configuration
 * is an NTP exchange on a detached thread, a web request or just the local time. Whichever source
 * is used stores its values first and sets isGetNetworkDone last. Update sees that flag on the
 * main thread and lets FinishUpdate settle the values and run the callbacks. In a replay no query
 * starts, and Update takes the recorded result instead.
 */
#include "shell/WorldTimeManager.h"

#include <cstdlib>
#include <system_error>

#include "platform/InputJournal.h"
#include "platform/Log.h"
#include "platform/ServerTime.h"
#include "platform/UdpClient.h"
#include "shell/Config.h"

namespace {
constexpr size_t kNtpPacketSize = 48;
constexpr int kReceiveTimeoutMs = 5000;
// The distance from NTP's epoch, 1900, to the Unix epoch, 1970: 2208988800 seconds.
constexpr int64_t kNtpToUnixMs = 2208988800000LL;
constexpr int64_t kToleranceMs = 20000;
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Each byte is widened to 32 bits before its shift. The caller must make sure that offset + 3 lies
// within bytes.
uint32_t ReadBigEndian32(const std::vector<uint8_t>& bytes, size_t offset) {
    return (uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) | (uint32_t{bytes[offset + 2]} << 8) |
           uint32_t{bytes[offset + 3]};
}

// "host" or "host:port"; the port defaults to NTP's 123 (another port serves tests without root).
void SplitHostPort(const std::string& setting, std::string& host, uint16_t& port) {
    host = setting;
    port = 123;
    size_t colon = setting.rfind(':');
    // With no colon, or more than one as in a bare IPv6 address, the whole setting is the host.
    if (colon == std::string::npos || setting.find(':') != colon) return;
    // atoi gives 0 for text that is no number; the range test then fails and the setting stays
    // whole, with port 123.
    int value = std::atoi(setting.c_str() + colon + 1);
    if (value > 0 && value < 65536) {
        host = setting.substr(0, colon);
        port = static_cast<uint16_t>(value);
    }
}
}  // namespace

bool ReadNtpTransmitTime(const std::vector<uint8_t>& reply, uint64_t& msSince1900, std::string& error) {
    if (reply.size() < kNtpPacketSize) {
        error = "short reply (" + std::to_string(reply.size()) + " bytes)";
        return false;
    }
    if ((reply[0] & 0x07) != 4) {
        error = "reply not in server mode";
        return false;
    }
    if (reply[1] == 0) {
        error = "kiss-o'-death reply (stratum 0)";
        return false;
    }
    // The transmit time is in bytes 40 to 47: whole seconds, then a 32-bit binary fraction of a
    // second.
    uint64_t seconds = ReadBigEndian32(reply, 40);
    uint64_t fraction = ReadBigEndian32(reply, 44);
    if (seconds == 0 && fraction == 0) {
        error = "reply without transmit time";
        return false;
    }
    // The fraction counts in units of 1/2^32 second: 0x80000000 becomes 500 ms. The 64-bit type
    // leaves room for the product.
    msSince1900 = seconds * 1000 + ((fraction * 1000) >> 32);
    return true;
}

WorldTimeManager& WorldTimeManager::GetInstance() {
    // Never destroyed: a query thread may still be waiting on its socket when the process exits.
    static WorldTimeManager* instance = new WorldTimeManager();
    return *instance;
}

int64_t WorldTimeManager::GetNowTime() const { return Utils::DateTimeNow() + GetOffsetTime(); }

int64_t WorldTimeManager::GetNowTimeSecond() const { return GetNowTime() / 1000; }

bool WorldTimeManager::HasNetworkTime() const { return networkTime.load(std::memory_order_acquire) != kUnset; }

DateTime WorldTimeManager::GetNetworkTimeValue() const { return DateTime{networkTime.load(std::memory_order_acquire)}; }

DateTime WorldTimeManager::GetLocalTime() const { return Utils::StampToLocalDateTime(Utils::DateTimeNow()); }

bool WorldTimeManager::UpdateWorldTime(std::function<void()> onFinished) {
    // A refresh runs until its result has been taken on the main thread, not only until the
    // query thread is done: a fast failure (no DNS) must not let a second refresh start.
    if (mUpdating || !isFinished()) {
        platform::LogWarning("当前正在更新世界时间，无法重复获取");
        return false;
    }
    // One retry, so a query makes at most two attempts.
    retryTimes.store(1);
    // The flag must be cleared before GetNetworkTime runs, because that call may set it again at
    // once when the NTP check is off.
    isGetNetworkDone.store(false, std::memory_order_release);
    mUpdating = true;
    if (onFinished) mOnFinished.push_back(std::move(onFinished));
    GetNetworkTime();
    return true;
}

void WorldTimeManager::Update() {
    if (!mUpdating) return;
    // The query's result is an input from outside: recorded as it arrives, and in a replay taken
    // from the recording at the same frame instead of asking the network.
    platform::InputJournal& journal = platform::InputJournal::GetInstance();
    if (journal.Replaying()) {
        std::optional<nlohmann::json> result = journal.NetworkResult("world_time");
        // The recording has no result for this frame yet, so the refresh stays open and is looked
        // at again on the next call.
        if (!result) return;
        offsetTime.store(result->value("offset_ms", int64_t{0}), std::memory_order_release);
        // A missing entry leaves the time unset, which sends FinishUpdate to its local-time
        // fallback.
        networkTime.store(result->value("network_time", kUnset), std::memory_order_release);
        isGetNetworkDone.store(true, std::memory_order_release);
        FinishUpdate();
        return;
    }
    if (!isFinished()) return;
    // Recorded before FinishUpdate fills in a fallback, so that an unset time is stored as unset
    // and a replay takes the same branch.
    if (journal.Recording())
        journal.RecordNetworkResult("world_time", {{"offset_ms", GetOffsetTime()}, {"network_time", networkTime.load(std::memory_order_acquire)}});
    FinishUpdate();
}

void WorldTimeManager::FinishUpdate() {
    // Cleared before the callbacks run, so that one of them may start the next refresh.
    mUpdating = false;
    // The time is still unset when no query has succeeded, or when the server's time was within
    // the tolerance and was not stored. After an earlier stored time, a failed refresh keeps the
    // old offset.
    if (!HasNetworkTime()) {
        networkTime.store(GetLocalTime().clockMs, std::memory_order_release);
        offsetTime.store(0, std::memory_order_release);
        platform::LogInfo("时间：" + GetLocalTime().Format(kTimeFormat));
    }
    std::vector<std::function<void()>> callbacks;
    // The list is emptied before the calls, so a callback added by one of them waits for the next
    // refresh and does not disturb this loop.
    callbacks.swap(mOnFinished);
    for (auto& callback : callbacks) callback();
}

void WorldTimeManager::GetNetworkTime() {
    if (platform::InputJournal::GetInstance().Replaying()) return;  // the result comes from the recording
    if (!Config::NTP_CHECK_ENBALE) {
        networkTime.store(GetLocalTime().clockMs, std::memory_order_release);
        platform::LogInfo("未开启NTP时间校验，默认使用本地时间");
        isGetNetworkDone.store(true, std::memory_order_release);
        return;
    }
    if (Config::NTP_SERVER_URL.rfind("http://", 0) == 0 || Config::NTP_SERVER_URL.rfind("https://", 0) == 0) {
        QueryServerTime(Config::NTP_SERVER_URL);
        return;
    }
    std::string host;
    uint16_t port = 123;
    SplitHostPort(Config::NTP_SERVER_URL, host, port);
    try {
        // The detached thread may use this for as long as it runs because the instance is never
        // destroyed; host and port are copied for it.
        std::thread(&WorldTimeManager::GetRemoteTime, this, host, port).detach();
    } catch (const std::system_error&) {
        // No thread could be started, so the flag has to be set here; otherwise the refresh would
        // never end.
        networkTime.store(GetLocalTime().clockMs, std::memory_order_release);
        platform::LogWarning("获取NTP时间失败，使用本地默认时间");
        isGetNetworkDone.store(true, std::memory_order_release);
    }
}

void WorldTimeManager::GetRemoteTime(std::string host, uint16_t port) {
    std::vector<uint8_t> request(kNtpPacketSize, 0);
    request[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
    while (true) {
        std::string error;
        platform::UdpExchangeResult exchange = platform::UdpExchange(host, port, request, kNtpPacketSize, kReceiveTimeoutMs);
        uint64_t msSince1900 = 0;
        if (exchange.ok && ReadNtpTransmitTime(exchange.reply, msSince1900, error)) {
            // Moves the stamp from the 1900 epoch to the 1970 one used by the device clock.
            TakeNetworkStamp(static_cast<int64_t>(msSince1900) - kNtpToUnixMs);
            return;
        }
        // If the exchange itself worked, error already holds the reason ReadNtpTransmitTime gave.
        if (!exchange.ok) error = exchange.error;
        if (!RetryAfterFailure(error)) return;
    }
}

void WorldTimeManager::QueryServerTime(std::string url) {
    // A web server's Date header (whole seconds) where UDP cannot go; the same offset and retries.
    platform::QueryServerTime(url, kReceiveTimeoutMs, [this, url](const platform::ServerTimeResult& result) {
        if (result.ok) TakeNetworkStamp(result.unixMs);
        else if (RetryAfterFailure(result.error)) QueryServerTime(url);
    });
}

void WorldTimeManager::TakeNetworkStamp(int64_t networkStamp) {
    int64_t newOffset = networkStamp - Utils::DateTimeNow();
    // Compared with the offset in use, not with zero: from offset 0, a server 5 seconds ahead
    // changes nothing, while one 25 seconds ahead sets the offset to 25000.
    if (std::llabs(newOffset - offsetTime.load()) >= kToleranceMs) {
        offsetTime.store(newOffset, std::memory_order_release);
        DateTime localNetworkTime = Utils::StampToLocalDateTime(networkStamp);
        networkTime.store(localNetworkTime.clockMs, std::memory_order_release);
        platform::LogInfo("时间：" + localNetworkTime.Format(kTimeFormat));
    }
    // Set last, so that a main thread which sees the flag also sees the values stored above.
    isGetNetworkDone.store(true, std::memory_order_release);
}

// With retryTimes at 1, the first failure lowers it to 0 and returns true; the second finds 0,
// logs the reason and ends the query.
bool WorldTimeManager::RetryAfterFailure(const std::string& error) {
    if (retryTimes.load() <= 0) {
        platform::LogWarning("获取网络时间失败：" + error);
        isGetNetworkDone.store(true, std::memory_order_release);
        return false;
    }
    platform::LogWarning("获取网络时间失败：开始重试");
    retryTimes.fetch_sub(1);
    return true;
}
