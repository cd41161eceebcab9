#pragma once
// Shared pieces of the content tests: a temporary directory, the log lines written meanwhile,
// the test cipher settings (those of tests/fixtures/content/make_openssl_bundle.sh), bundles
// built in a directory, and frames run until something has happened.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/AES.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"

namespace content_test {

namespace fs = std::filesystem;

class LogCapture {
public:
    LogCapture() {
        mId = platform::Log::GetInstance().AddHook([this](const platform::LogLine& line) { mLines.push_back(line); });
    }
    ~LogCapture() { platform::Log::GetInstance().RemoveHook(mId); }
    bool Has(platform::LogLevel level, const std::string& text) const {
        return std::any_of(mLines.begin(), mLines.end(), [&](const auto& l) { return l.level == level && l.text == text; });
    }
    bool HasContaining(const std::string& part) const {
        return std::any_of(mLines.begin(), mLines.end(), [&](const auto& l) { return l.text.find(part) != std::string::npos; });
    }
    size_t Count(const std::string& text) const {
        return static_cast<size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const auto& l) { return l.text == text; }));
    }
    const std::vector<platform::LogLine>& Lines() const { return mLines; }
    void Clear() { mLines.clear(); }

private:
    platform::Log::HookId mId;
    std::vector<platform::LogLine> mLines;
};

// A fresh folder for this test process, removed when the process ends (each test runs alone).
inline fs::path MakeTempDir(const std::string& name) {
    struct RemovedAtExit {
        std::vector<fs::path> dirs;
        ~RemovedAtExit() {
            std::error_code ec;
            for (const auto& dir : dirs) fs::remove_all(dir, ec);
        }
    };
    static RemovedAtExit owned;
    fs::path dir = fs::temp_directory_path() / ("tapmarch-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    owned.dirs.push_back(dir);
    return dir;
}

inline void UseTestCipher() {
    Config::AB_KEY = "Fx7kP2qa";
    Config::AB_SALT = "AAECAwQFBgcICQoLDA0ODw==";
    Config::AB_IV = "ZmVkY2JhOTg3NjU0MzIxMA==";
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A bundle file holding the named entries, enciphered with the current settings.
inline void WriteBundle(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    platform::ZipWriter writer;
    std::string error;
    for (const auto& [name, bytes] : entries) writer.Add(name, bytes, platform::ZipWriter::Method::Deflate, error);
    std::string zip = writer.Finish(error).value();
    WriteFile(path, std::string(AES::AESHead) + AES::AESEncrypt(zip, Config::AB_KEY, error).value());
}

// Steps the scheduler frame by frame, 1 ms apart so that requests make progress, until done()
// holds or maxFrames have run.
inline void RunFrames(const std::function<bool()>& done, int maxFrames = 5000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        SchedulerManager::GetInstance().Update(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace content_test
