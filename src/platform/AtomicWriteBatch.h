#pragma once
// The files of one save point, written as one set. Below the open SaveJournal's folder the set
// is committed as one: after a crash the files hold the whole previous set or the whole new one,
// and a set that cannot be written in full writes nothing. Elsewhere (tools, tests without a
// journal) each file is replaced atomically on its own. A batch that is never committed writes
// nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SaveJournal.h"

namespace platform {

class AtomicWriteBatch {
public:
    explicit AtomicWriteBatch(FileSystem& fileSystem = FileSystem::GetInstance()) : mFileSystem(fileSystem) {}
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // Adds bytes to be written to path (nothing is written yet); a later entry of the same path wins.
    void Add(const std::string& path, std::string_view bytes);
    // Adds the removal of path (a missing file is no error).
    void Remove(const std::string& path);
    // done(ok) runs after the commit: writers clear their change marks only when it succeeded.
    void OnCommitted(std::function<void(bool ok)> done) { mDone.push_back(std::move(done)); }

    // Writes the set and tells the writers; the batch is empty afterwards.
    CommitResult Commit();

private:
    // The entry of path (a later one of the same path replaces it); no bytes: a removal.
    void Set(const std::string& path, std::optional<std::string> bytes);
    CommitResult CommitEachFile();

    FileSystem& mFileSystem;
    std::vector<SaveJournal::Entry> mEntries;
    std::vector<std::function<void(bool)>> mDone;
};

}  // namespace platform
