/*
 * Checks the two outlets of the shared log: hooks, which run at once for lines of the main thread
 * and at the pump for others, and the log file, which moves an overlarge predecessor aside when
 * opened.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Log, HooksGetMainThreadLinesAtOnceAndOtherThreadsAtThePump) {
    auto& log = platform::Log::GetInstance();
    log.SetMainThread(std::this_thread::get_id());
    std::vector<std::string> seen;
    auto hook = log.AddHook([&](const platform::LogLine& line) { seen.push_back(std::string(platform::LogLevelName(line.level)) + ":" + line.text); });
    platform::LogWarning("main");
    // Joining first ensures the worker's line has been logged, so its absence below means it is
    // waiting for the pump.
    std::thread([] { platform::LogError("worker"); }).join();
    EXPECT_EQ(seen, std::vector<std::string>{"warning:main"});
    log.PumpPending();
    EXPECT_EQ(seen, (std::vector<std::string>{"warning:main", "error:worker"}));
    // The hook refers to the local vector, so it must be gone before the test returns.
    log.RemoveHook(hook);
    platform::LogInfo("after");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(Log, FileGetsEveryLineAndALargeOldFileIsRotated) {
    auto dir = fs::temp_directory_path() / ("tapmarch-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto path = (dir / "tapmarch.log").string();
    std::ofstream(path) << std::string(5u << 20, 'x');
    auto& log = platform::Log::GetInstance();
    ASSERT_TRUE(log.OpenFile(path));
    platform::LogError("written to the new file");
    log.OpenFile((dir / "other.log").string());  // closes the first file
    // All 5242880 bytes (5 MiB) of the old file must have moved to the ".1" name.
    EXPECT_EQ(fs::file_size(path + ".1"), 5u << 20);
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("[error] written to the new file"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
