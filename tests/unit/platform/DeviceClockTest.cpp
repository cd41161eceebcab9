/*
 * Takes the process-wide device clock through its manual, held and system modes, restoring it
 * after each test because the instance is shared.
 */
#include "platform/DeviceClock.h"

#include <gtest/gtest.h>

namespace {

class DeviceClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        clock.Release();
        clock.UseSystemClock(0);
    }
    platform::DeviceClock& clock = platform::DeviceClock::GetInstance();
};

TEST_F(DeviceClockTest, AHeldClockAnswersItsReadingAndShowsSetsAndSkipsAtOnce) {
    clock.UseManualClock(1000);
    clock.Hold(5000);
    clock.Advance(2.0);
    // The manual clock runs on beneath the hold: 1000 ms plus 2 s is 3000, while the held reading
    // stays 5000. The skip then moves both by 60000.
    EXPECT_EQ(clock.NowUtcMs(), 5000) << "reads between holds agree";
    EXPECT_EQ(clock.UnheldUtcMs(), 3000);
    clock.Skip(60000);
    EXPECT_EQ(clock.NowUtcMs(), 65000);
    EXPECT_EQ(clock.UnheldUtcMs(), 63000);
    clock.UseManualClock(7000);
    EXPECT_EQ(clock.NowUtcMs(), 7000);
    clock.Release();
    EXPECT_EQ(clock.NowUtcMs(), 7000);
}

TEST_F(DeviceClockTest, TimeTravelOnTheSystemClockGrowsTheSkew) {
    int64_t before = clock.NowUtcMs();
    clock.Skip(86400000);
    int64_t after = clock.NowUtcMs();
    EXPECT_GE(after - before, 86400000);
    // The minute of slack covers the real time that passes between the two reads.
    EXPECT_LT(after - before, 86400000 + 60000);
    EXPECT_FALSE(clock.IsManual());
}

}  // namespace
