/*
 * Gives UTC milliseconds from one of two sources, the system clock plus a skew or a manual
 * reading, with an optional hold laid over either. Atomics let other threads read while the clock
 * is changed: each value is stored before the flag that makes readers use it.
 */
#include "platform/DeviceClock.h"

#include <chrono>
#include <cmath>

namespace platform {

DeviceClock& DeviceClock::GetInstance() {
    static DeviceClock instance;
    return instance;
}

int64_t DeviceClock::NowUtcMs() const {
    // The acquire pairs with the release in Hold, so a thread that sees the flag also sees the
    // reading stored before it.
    if (mHeld.load(std::memory_order_acquire)) return mHeldMs.load(std::memory_order_relaxed);
    return UnheldUtcMs();
}

int64_t DeviceClock::UnheldUtcMs() const {
    if (mManual.load(std::memory_order_acquire)) return mManualMs.load(std::memory_order_relaxed);
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() +
           mSkewMs.load(std::memory_order_relaxed);
}

void DeviceClock::UseSystemClock(int64_t skewMs) {
    mSkewMs.store(skewMs, std::memory_order_relaxed);
    mManual.store(false, std::memory_order_release);
    if (mHeld.load(std::memory_order_acquire)) Hold(UnheldUtcMs());  // a held clock shows the change at once
}

void DeviceClock::UseManualClock(int64_t utcMs) {
    mManualMs.store(utcMs, std::memory_order_relaxed);
    // A fraction left from earlier frames must not leak into the new reading. It is a plain
    // double, so this method and Advance belong on one thread.
    mAdvanceRemainder = 0.0;
    mManual.store(true, std::memory_order_release);
    if (mHeld.load(std::memory_order_acquire)) Hold(utcMs);
}

void DeviceClock::Skip(int64_t ms) {
    if (IsManual()) mManualMs.fetch_add(ms, std::memory_order_relaxed);
    else mSkewMs.fetch_add(ms, std::memory_order_relaxed);
    // The held reading is a separate copy, so it has to move too for the jump to show during a
    // hold.
    if (mHeld.load(std::memory_order_acquire)) mHeldMs.fetch_add(ms, std::memory_order_relaxed);
}

void DeviceClock::Hold(int64_t utcMs) {
    mHeldMs.store(utcMs, std::memory_order_relaxed);
    mHeld.store(true, std::memory_order_release);
}

void DeviceClock::Advance(double seconds) {
    if (!IsManual() || seconds <= 0) return;
    // Keep sub-millisecond remainders so that many short frames add up exactly.
    double ms = seconds * 1000.0 + mAdvanceRemainder;
    // Two steps of 16.6 ms add 16 and leave 0.6, then make 17.2 and add 17, leaving 0.2.
    double whole = std::floor(ms);
    mAdvanceRemainder = ms - whole;
    mManualMs.fetch_add(static_cast<int64_t>(whole), std::memory_order_relaxed);
}

}  // namespace platform
