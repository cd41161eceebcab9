#pragma once
// Several atomic file writes that share their flushes. Each file still goes through a temporary
// file beside it that is flushed and then renamed over the old one, so after a crash every file
// is either its old or its new version; but the temporary files of the whole batch are written
// and flushed together, on a few short-lived threads, and each directory is flushed once after
// all renames. One flush after another would cost a disk round trip each. A batch that is never
// committed writes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

class AtomicWriteBatch {
public:
    explicit AtomicWriteBatch(FileSystem& fileSystem = FileSystem::GetInstance()) : mFileSystem(fileSystem) {}
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // Adds bytes to be written to path (nothing is written yet). Returns the entry's index.
    size_t Add(const std::string& path, std::string_view bytes);
    // Writes every temporary file, flushes them, renames each over its file and flushes the
    // directories. Returns, per entry in the order added, whether its file now holds the new bytes; a failed
    // entry leaves its old file (logged). The batch is empty afterwards.
    std::vector<bool> Commit();

private:
    struct Entry {
        std::string path;
        std::string bytes;
        int fd = -1;     // the open temporary file, -1 before it is written and once closed
        bool ok = true;  // written so far
    };
    // Writes the entry's temporary file and starts its write-back.
    void Write(Entry& entry);

    FileSystem& mFileSystem;
    std::vector<Entry> mEntries;
};

}  // namespace platform
