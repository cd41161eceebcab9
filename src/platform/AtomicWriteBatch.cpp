#include "platform/AtomicWriteBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Log.h"

namespace platform {

namespace {
// Flushes run on a few short-lived threads: the file system then commits them together instead
// of one disk round trip after another. They touch nothing but their own files.
constexpr size_t kFlushThreads = 8;

// Runs work(i) for every i below count on up to kFlushThreads threads and waits for all; the
// share of a thread that cannot be started runs on the calling thread.
template <typename F>
void ForEachConcurrently(size_t count, F&& work) {
    const size_t threads = std::min(kFlushThreads, count);
    auto share = [&work, threads, count](size_t t) {
        for (size_t i = t; i < count; i += threads) work(i);
    };
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        try {
            workers.emplace_back(share, t);
        } catch (const std::system_error&) {
            for (size_t rest = t; rest < threads; ++rest) share(rest);
            break;
        }
    }
    for (std::thread& worker : workers) worker.join();
}

// The second name an old file keeps while its replacement is renamed over it. Freeing a file's
// blocks is the slowest part of a rename over it; with this name the rename frees nothing, and
// the old files are then dropped together. A crash leaves the name behind, and it ends like every
// temporary file, so the next start removes it.
std::string OldFilePath(const std::string& path) { return path + ".old" + std::string(FileSystem::kTemporarySuffix); }

std::string DirectoryOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}
}  // namespace

size_t AtomicWriteBatch::Add(const std::string& path, std::string_view bytes) {
    mEntries.push_back(Entry{path, std::string(bytes)});
    return mEntries.size() - 1;
}

void AtomicWriteBatch::Write(Entry& entry) {
    std::error_code ec;
    std::filesystem::create_directories(DirectoryOf(entry.path), ec);
    const std::string temp = FileSystem::TemporaryPath(entry.path);
    // Runs on a flush thread: a failure is only marked here and logged by Commit.
    entry.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (entry.fd < 0) {
        entry.ok = false;
    } else if (!mFileSystem.WriteAll(entry.fd, entry.bytes)) {
        entry.ok = false;
    } else {
#ifndef __EMSCRIPTEN__  // the browser's files are in memory until the commit's storage sync
        // Start the write-back now; the flushes then mostly wait for what is under way.
        ::sync_file_range(entry.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    }
}

std::vector<bool> AtomicWriteBatch::Commit() {
    const size_t count = mEntries.size();
    ForEachConcurrently(count, [this](size_t i) { Write(mEntries[i]); });
    ForEachConcurrently(count, [this](size_t i) {
        Entry& entry = mEntries[i];
        if (entry.ok && ::fsync(entry.fd) != 0) entry.ok = false;
    });
    std::vector<bool> results(count, false);
    std::vector<std::string> directories;
    std::vector<std::string> oldFiles;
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
        std::string old = OldFilePath(entry.path);
        if (::link(entry.path.c_str(), old.c_str()) == 0) oldFiles.push_back(std::move(old));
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
    ForEachConcurrently(oldFiles.size(), [&oldFiles](size_t i) { ::unlink(oldFiles[i].c_str()); });
    mEntries.clear();
    return results;
}

}  // namespace platform
