/*
 * Checks how a network time reply is decoded and how the current time is derived from the device
 * clock. Reply builds a packet that is valid by default, and each test changes only the parts it
 * is about. Accepted packets are compared as Unix milliseconds; refused ones must also explain
 * themselves in the error text.
 */
#include "shell/WorldTimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DeviceClock.h"

namespace {

std::vector<uint8_t> Reply(uint32_t seconds, uint32_t fraction, uint8_t mode = 4, uint8_t stratum = 2, size_t size = 48) {
    std::vector<uint8_t> reply(size, 0);
    if (size > 1) {
        // The mode fills the low three bits and the version the three above them, so version 3 is
        // 3 << 3 = 0x18.
        reply[0] = static_cast<uint8_t>(0x18 | mode);  // version 3
        reply[1] = stratum;
    }
    auto put = [&](size_t offset, uint32_t value) {
        // Writes the most significant byte first and stops at the end of the buffer, so the 47
        // byte reply can be built too.
        for (int i = 0; i < 4 && offset + static_cast<size_t>(i) < size; ++i)
            reply[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    put(40, seconds);
    put(44, fraction);
    return reply;
}

TEST(NtpReply, TransmitTimeToStamp) {
    struct Case {
        const char* name;
        uint32_t seconds, fraction;
        int64_t unixMs;
    };
    // The fraction counts in units of 1/2^32 s, so 0x80000000 is 500 ms. One millisecond is about
    // 4294967.3 units, so 4294967 still gives 0, and the largest fraction gives 999 because the
    // result is cut, not rounded.
    const std::vector<Case> cases = {
        {"2024-01-01", 3913056000u, 0, 1704067200000},
        {"half a second", 3913056000u, 0x80000000u, 1704067200500},
        {"fraction just below one ms", 3913056000u, 4294967u, 1704067200000},
        {"largest fraction", 3913056000u, 0xFFFFFFFFu, 1704067200999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t ms = 0;
        std::string error;
        ASSERT_TRUE(ReadNtpTransmitTime(Reply(c.seconds, c.fraction), ms, error)) << error;
        EXPECT_EQ(static_cast<int64_t>(ms) - 2208988800000LL, c.unixMs);
    }
}

TEST(NtpReply, ImplausibleRepliesAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> reply;
    };
    const std::vector<Case> cases = {
        {"short", Reply(3913056000u, 0, 4, 2, 47)},
        {"empty", {}},
        {"client mode", Reply(3913056000u, 0, 3)},
        {"broadcast mode", Reply(3913056000u, 0, 5)},
        {"kiss of death", Reply(3913056000u, 0, 4, 0)},
        {"zero transmit time", Reply(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t ms = 0;
        std::string error;
        EXPECT_FALSE(ReadNtpTransmitTime(c.reply, ms, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(WorldTime, NowFollowsTheDeviceClockPlusOffset) {
    auto& clock = platform::DeviceClock::GetInstance();
    // 1999 ms counts as 1 whole second, not 2.
    clock.UseManualClock(1999);
    EXPECT_EQ(WorldTimeManager::GetInstance().GetNowTimeSecond(), 1 + WorldTimeManager::GetInstance().GetOffsetTime() / 1000);
    clock.UseSystemClock(0);
}

}  // namespace
