#include "platform/CrashReporter.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Recurses until the stack is gone (the limit is never reached); the volatile buffer keeps every
// frame alive.
volatile long gLimit = 1L << 40;
long Overflow(long depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth >= gLimit) return frame[0];
    return Overflow(depth + 1) + frame[0];
}

// A stack overflow leaves no stack to run a handler on: the report must be written all the same.
TEST(CrashReporterDeathTest, StackOverflowWritesAReport) {
    const fs::path dir = fs::temp_directory_path() / ("tapmarch-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EXPECT_EXIT(
        {
            platform::CrashReporter::GetInstance().Attach("endpoint", "9.9.9", dir.string(), false);
            Overflow(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "crash report written");
    ASSERT_TRUE(fs::is_directory(dir));
    std::vector<fs::path> reports{fs::directory_iterator(dir), fs::directory_iterator()};
    ASSERT_EQ(reports.size(), 1u);
    std::stringstream text;
    text << std::ifstream(reports[0]).rdbuf();
    EXPECT_NE(text.str().find("release: 9.9.9"), std::string::npos);
    EXPECT_NE(text.str().find("signal " + std::to_string(SIGSEGV)), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
