#pragma once
// Several atomic file writes that share their flushes. Each file still goes through a temporary
// file beside it that is flushed and then renamed over the old one, so after a crash every file
// is either its old or its new version; but the temporary files of the whole batch are written
// first and flushed together, and each directory is flushed once after all renames. One flush
// per file would cost a disk round trip each.
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

class AtomicWriteBatch {
public:
    explicit AtomicWriteBatch(FileSystem& fileSystem = FileSystem::GetInstance()) : mFileSystem(fileSystem) {}
    ~AtomicWriteBatch();  // temporary files not committed are removed
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // Writes bytes to the temporary file of path now; path itself is replaced only by Commit.
    // Returns the entry's index.
    size_t Add(const std::string& path, std::string_view bytes);
    // Flushes every temporary file, renames each over its file and flushes the directories.
    // Returns, per entry in the order added, whether its file now holds the new bytes; a failed
    // entry leaves its old file (logged). The batch is empty afterwards.
    std::vector<bool> Commit();

private:
    struct Entry {
        std::string path;
        int fd = -1;     // the open temporary file, -1 once closed
        bool ok = true;  // written so far
    };
    void Discard(Entry& entry);

    FileSystem& mFileSystem;
    std::vector<Entry> mEntries;
};

}  // namespace platform
