#pragma once
// Shared by the unit tests of the game subsystems: log capture, a temporary directory and content
// tree, and a file system whose writes fail part-way.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "../platform/HalfWritingFileSystem.h"

namespace testsupport {

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        mHook = platform::Log::GetInstance().AddHook([this](const platform::LogLine& line) { lines.push_back(line); });
    }
    ~LogCapture() { platform::Log::GetInstance().RemoveHook(mHook); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Texts(platform::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            if (line.level == level) out.push_back(line.text);
        }
        return out;
    }
    size_t Count(platform::LogLevel level) const { return Texts(level).size(); }

    std::vector<platform::LogLine> lines;

private:
    platform::Log::HookId mHook;
};

// A directory of its own under the system's temporary directory, removed at the end.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        mPath = std::filesystem::temp_directory_path() /
                ("tapmarch-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string Path() const { return mPath.string(); }
    std::string Path(const std::string& relative) const { return (mPath / relative).string(); }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = mPath / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    static inline int sCounter = 0;
    std::filesystem::path mPath;
};

// Lines joined with CR LF, the last one left open as the table files are written.
inline std::string CsvText(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Points the resource loader at a directory for the life of the object.
class DevelopmentRoot {
public:
    explicit DevelopmentRoot(const std::string& dir) : mPrevious(ResourceManager::GetInstance().DevelopmentRoot()) {
        ResourceManager::GetInstance().SetDevelopmentRoot(dir);
    }
    ~DevelopmentRoot() { ResourceManager::GetInstance().SetDevelopmentRoot(mPrevious); }

private:
    std::string mPrevious;
};

}  // namespace testsupport
