/*
 * Offers file operations that report failure through return values, with std::filesystem errors
 * caught in error codes. The central path is the atomic write: temporary file, flush, rename, then
 * a flush of the directory. Keeping unreadable files builds on it, first trying a hard link and
 * then a full copy. All writing of bytes passes through the virtual WriteAll, so a subclass set as
 * the instance can make any of these writes fail.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DeviceClock.h"
#include "platform/Log.h"
#include "platform/StorageSync.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Not owned: whoever sets it must keep the object alive until it is replaced or reset.
FileSystem* gOverride = nullptr;
}

FileSystem& FileSystem::GetInstance() {
    static FileSystem real;
    return gOverride ? *gOverride : real;
}

void FileSystem::SetInstance(FileSystem* fileSystem) { gOverride = fileSystem; }

std::optional<std::string> FileSystem::ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Tests the input and not out, because inserting an empty file sets the fail bit on out. An
    // empty file thus gives an empty string and not nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

// A write may take only part of the bytes, so the view shrinks by what was accepted until nothing
// is left.
bool FileSystem::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary name lies in the target's own directory because rename cannot cross file
    // systems. It is the same for each write of a path, so two writes of one path must not
    // overlap.
    std::string temp = TemporaryPath(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogError("cannot open " + temp + " for writing");
        return false;
    }
    // The contents must reach the disk before the rename, or a power cut could leave the new name
    // on incomplete data.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even when the write
    // has failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LogError("write of " + path + " failed; the previous file is kept");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        LogError("cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncDirectory(target.has_parent_path() ? target.parent_path().string() : ".");
    return true;
}

// Best effort: a directory that cannot be opened or flushed is not reported, and the storage sync
// runs in either case.
void FileSystem::SyncDirectory(const std::string& dir) {
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    SyncPersistentStorage();
}

bool FileSystem::KeepCopy(const std::string& path, const std::string& keptPath) {
    // Both names share one file after this. An atomic write of path puts a new file under that
    // name and leaves the kept bytes alone, but an append to path would show in both.
    if (::link(path.c_str(), keptPath.c_str()) == 0) {
        SyncDirectory(fs::path(keptPath).has_parent_path() ? fs::path(keptPath).parent_path().string() : ".");
        return true;
    }
    // Also reached when keptPath already exists, since link refuses that; the copy then replaces
    // it.
    std::optional<std::string> bytes = ReadFile(path);
    if (bytes && WriteFileAtomic(keptPath, *bytes)) return true;
    LogError("cannot keep a copy of " + path + " as " + keptPath);
    return false;
}

std::string FileSystem::KeepUnreadable(const std::string& path, bool move) {
    std::string base = path + std::string(kUnreadableInfix) + std::to_string(DeviceClock::GetInstance().NowUtcMs());
    std::string kept = base;
    // Two files kept in the same millisecond, or under a held clock, would collide:
    // "a.unreadable-5" is followed by "a.unreadable-5-1".
    for (int n = 1; Exists(kept); ++n) kept = base + "-" + std::to_string(n);
    bool ok = move ? Rename(path, kept) : KeepCopy(path, kept);
    if (!ok) {
        LogError("cannot keep the unreadable file " + path);
        return "";
    }
    return kept;
}

bool FileSystem::MoveAsideDirectory(const std::string& path) {
    if (!IsDirectory(path)) return false;
    std::string kept = KeepUnreadable(path, true);
    LogError("a folder stands where the file " + path + " belongs" + (kept.empty() ? std::string() : "; moved to " + kept));
    // True even when the move failed: it tells that a directory was found, not that the path is
    // free now.
    return true;
}

int FileSystem::RemoveTemporaryFiles(const std::string& dir) {
    int removed = 0;
    std::error_code ec;
    // Paths are collected first and removed afterwards, so the directory tree does not change
    // under the iterator.
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().filename().string().ends_with(kTemporarySuffix)) found.push_back(it->path());
    }
    for (const fs::path& file : found) {
        if (fs::remove(file, ec)) ++removed;
    }
    return removed;
}

// Does not flush to disk, so the last appended bytes can be lost in a power cut. The parent
// directory must exist.
bool FileSystem::AppendToFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    return (::close(fd) == 0) && ok;
}

bool FileSystem::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // An existing directory counts as success; the second test confirms that a directory really
    // stands there.
    return !ec && fs::is_directory(path, ec);
}

bool FileSystem::Remove(const std::string& path) {
    std::error_code ec;
    // A path that does not exist is no error, so removing it returns true.
    fs::remove_all(path, ec);
    return !ec;
}

// An existing file at the new name is replaced.
bool FileSystem::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

std::vector<std::string> FileSystem::ListDirectory(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable. A directory that
    // cannot be read gives an empty list, just like an empty one.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
