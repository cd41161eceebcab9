#include "platform/AtomicWriteBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/Log.h"

namespace platform {

namespace {
// Flushes run on a few short-lived threads: the file system then commits them together instead
// of one disk round trip after another. They touch nothing but their own descriptors.
constexpr size_t kFlushThreads = 8;

std::string DirectoryOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}
}  // namespace

AtomicWriteBatch::~AtomicWriteBatch() {
    for (Entry& entry : mEntries) Discard(entry);
}

void AtomicWriteBatch::Discard(Entry& entry) {
    if (entry.fd >= 0) {
        ::close(entry.fd);
        entry.fd = -1;
    }
    ::unlink(FileSystem::TemporaryPath(entry.path).c_str());
}

size_t AtomicWriteBatch::Add(const std::string& path, std::string_view bytes) {
    Entry entry{path};
    std::error_code ec;
    std::filesystem::create_directories(DirectoryOf(path), ec);
    const std::string temp = FileSystem::TemporaryPath(path);
    entry.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (entry.fd < 0) {
        LogError("cannot open " + temp + " for writing");
        entry.ok = false;
    } else if (!mFileSystem.WriteAll(entry.fd, bytes)) {
        entry.ok = false;
    } else {
        // Start the write-back now; the flush below then mostly waits for what is under way.
        ::sync_file_range(entry.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    mEntries.push_back(std::move(entry));
    return mEntries.size() - 1;
}

std::vector<bool> AtomicWriteBatch::Commit() {
    const size_t count = mEntries.size();
    const size_t threads = std::min(kFlushThreads, count);
    {
        std::vector<std::jthread> flushers;
        flushers.reserve(threads);
        for (size_t t = 0; t < threads; ++t) {
            flushers.emplace_back([this, t, threads, count] {
                for (size_t i = t; i < count; i += threads) {
                    Entry& entry = mEntries[i];
                    if (entry.ok && ::fsync(entry.fd) != 0) entry.ok = false;
                }
            });
        }
    }
    std::vector<bool> results(count, false);
    std::vector<std::string> directories;
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = mEntries[i];
        if (entry.fd >= 0 && ::close(entry.fd) != 0) entry.ok = false;
        entry.fd = -1;
        const std::string temp = FileSystem::TemporaryPath(entry.path);
        if (!entry.ok) {
            LogError("write of " + entry.path + " failed; the previous file is kept");
            ::unlink(temp.c_str());
            continue;
        }
        if (::rename(temp.c_str(), entry.path.c_str()) != 0) {
            LogError("cannot replace " + entry.path);
            ::unlink(temp.c_str());
            continue;
        }
        results[i] = true;
        std::string directory = DirectoryOf(entry.path);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) directories.push_back(std::move(directory));
    }
    for (const std::string& directory : directories) FileSystem::SyncDirectory(directory);
    mEntries.clear();
    return results;
}

}  // namespace platform
