#pragma once
// The device's UTC clock in milliseconds since 1970. Game code reads it only through here so that
// tests can skew it (a device set wrong) or pin it to a value that advances with stepped frames.
#include <atomic>
#include <cstdint>

namespace platform {

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual int64_t NowUtcMs() const = 0;
};

class DeviceClock : public IDeviceClock {
public:
    static DeviceClock& GetInstance();

    // Safe to call from any thread (the network time query reads it on its own thread).
    int64_t NowUtcMs() const override;

    // Real clock shifted by skewMs (negative: the device runs behind).
    void UseSystemClock(int64_t skewMs);
    // A pinned reading that moves only through Advance (the frame driver under automation).
    void UseManualClock(int64_t utcMs);
    void Advance(double seconds);
    bool IsManual() const { return mManual.load(std::memory_order_acquire); }
    // Time travel: the clock jumps ms forward (or back) and keeps its kind (the skew grows, or
    // the pinned reading moves).
    void Skip(int64_t ms);

    // Record and replay: while held, every read returns the held reading, so that the reads of a
    // frame agree and a recording can give them back. UnheldUtcMs is the clock without the hold.
    void Hold(int64_t utcMs);
    void Release() { mHeld.store(false, std::memory_order_release); }
    int64_t UnheldUtcMs() const;

private:
    DeviceClock() = default;
    std::atomic<bool> mManual{false};
    std::atomic<int64_t> mSkewMs{0};
    std::atomic<int64_t> mManualMs{0};
    std::atomic<bool> mHeld{false};
    std::atomic<int64_t> mHeldMs{0};
    double mAdvanceRemainder = 0.0;
};

}  // namespace platform
