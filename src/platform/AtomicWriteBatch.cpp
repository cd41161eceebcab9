/*
 * Gathers writes and removals in memory, one entry per path, until Commit passes the set on. The
 * journal takes it only when it covers every path; otherwise CommitEachFile works through the
 * entries in order. Either way the callbacks then hear the one result.
 */
#include "platform/AtomicWriteBatch.h"

#include <algorithm>

#include "platform/Log.h"

namespace platform {

void AtomicWriteBatch::Add(const std::string& path, std::string_view bytes) { Set(path, std::string(bytes)); }

void AtomicWriteBatch::Remove(const std::string& path) { Set(path, std::nullopt); }

void AtomicWriteBatch::Set(const std::string& path, std::optional<std::string> bytes) {
    auto same = std::find_if(mEntries.begin(), mEntries.end(), [&](const SaveJournal::Entry& e) { return e.path == path; });
    if (same != mEntries.end()) same->bytes = std::move(bytes);
    else mEntries.push_back(SaveJournal::Entry{path, std::move(bytes)});
}

CommitResult AtomicWriteBatch::CommitEachFile() {
    CommitResult result;
    for (const SaveJournal::Entry& entry : mEntries) {
        bool ok = entry.bytes ? mFileSystem.WriteFileAtomic(entry.path, *entry.bytes)
                              : (!mFileSystem.Exists(entry.path) || mFileSystem.Remove(entry.path));
        // The first failure is the one reported, but the loop goes on, so later files are still
        // written.
        if (!ok && result.ok) result = CommitResult{false, WriteFailure::OTHER, "cannot write " + entry.path};
    }
    return result;
}

CommitResult AtomicWriteBatch::Commit() {
    SaveJournal& journal = SaveJournal::GetInstance();
    const bool journaled = std::all_of(mEntries.begin(), mEntries.end(), [&](const SaveJournal::Entry& e) { return journal.Covers(e.path); });
    CommitResult result = mEntries.empty() ? CommitResult{} : journaled ? journal.Commit(mEntries, mFileSystem) : CommitEachFile();
    if (!result.ok) LogError("save not written, the previous one is kept: " + result.error);
    // The entries go even after a failure, so a retry has to add them again.
    mEntries.clear();
    // The list is moved out first, so a callback may register another without disturbing this
    // loop.
    std::vector<std::function<void(bool)>> done = std::move(mDone);
    mDone.clear();
    for (auto& tell : done) tell(result.ok);
    return result;
}

}  // namespace platform
