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
    // Keeps the bytes of path also under keptPath (a hard link, or a copy where the file system
    // has none), leaving path where it is; false (logged) when neither worked.
    bool KeepCopy(const std::string& path, const std::string& keptPath);
    // Keeps a file that cannot be read under path + kUnreadableInfix + the device clock's
    // milliseconds, so that it is never lost: as a second name beside path (a later atomic write
    // then replaces path alone), or renamed away when move is set. Returns the name used, or the
    // empty string when that failed (logged).
    std::string KeepUnreadable(const std::string& path, bool move);
    static constexpr std::string_view kUnreadableInfix = ".unreadable-";
    // A directory standing where the file path should be is moved aside as unreadable (logged),
    // so that the file can be written again. True when it was one.
    bool MoveAsideDirectory(const std::string& path);
    // Removes the temporary files that interrupted atomic writes left anywhere below dir; returns
    // how many went.
    int RemoveTemporaryFiles(const std::string& dir);
    // The name an atomic write of path uses until its rename.
    static std::string TemporaryPath(const std::string& path) { return path + std::string(kTemporarySuffix); }
    static constexpr std::string_view kTemporarySuffix = ".tmp";

protected:
    friend class SaveJournal;
    // Writes bytes to an open descriptor; the failure-injection point for tests.
    virtual bool WriteAll(int fd, std::string_view bytes);
    // Flushes a directory, so that renames in it survive a power cut.
    static void SyncDirectory(const std::string& dir);
};

}  // namespace platform
