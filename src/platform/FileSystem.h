#pragma once
// File access for game code. Writes that must survive a crash go through WriteFileAtomic: a
// temporary file in the same directory, flushed to disk, then renamed over the old file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem {
public:
    static FileSystem& GetInstance();
    // Tests swap in a subclass that fails part-way; nullptr restores the real one.
    static void SetInstance(FileSystem* fileSystem);
    virtual ~FileSystem() = default;

    std::optional<std::string> ReadFile(const std::string& path) const;
    bool WriteFileAtomic(const std::string& path, std::string_view bytes);
    // Appends bytes at the end of a log-like file (created when missing); false when it failed.
    bool AppendToFile(const std::string& path, std::string_view bytes);
    bool Exists(const std::string& path) const;
    bool IsDirectory(const std::string& path) const;
    bool CreateDirectories(const std::string& path);
    bool Remove(const std::string& path);           // a file, or a directory with its contents
    bool Rename(const std::string& from, const std::string& to);
    std::vector<std::string> ListDirectory(const std::string& path) const;  // names, sorted

protected:
    // Writes bytes to an open descriptor; the failure-injection point for tests.
    virtual bool WriteAll(int fd, std::string_view bytes);
};

}  // namespace platform
