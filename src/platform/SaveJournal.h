#pragma once
// Commits a set of file writes and removals below one directory as one: after a crash at any
// point the files hold either the whole previous set or the whole new one.
//
// The journal keeps two slot files in the directory, "save_journal.0" and ".1". A commit writes
// the bytes of every file of the set, and of every file an earlier commit wrote that is not yet
// known to be on the disk, into the older slot under the next generation number with a CRC-32,
// and flushes it: that flush is the commit. Only then are the files themselves written, in place
// and without a flush of their own. At start-up the slot with the highest complete generation is
// replayed over the files, the files are flushed and both slots go. When the carried bytes
// grow past a bound, a commit first flushes the files it carries (a checkpoint) and starts a new
// carry. Before anything is committed each file of the set is opened (an existing one) or
// written beside its place (a new one), so that a set that cannot be written in full (disk full,
// read-only folder, a directory in a file's place) fails before the commit and writes nothing.
// The files' own formats are untouched: a directory without slots loads as it always did.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem;

// Why a commit failed, as far as the player should be told.
enum class WriteFailure { NONE, NO_SPACE, READ_ONLY, OTHER };

struct CommitResult {
    bool ok = true;
    WriteFailure failure = WriteFailure::NONE;
    std::string error;  // what failed, for the log
};

class SaveJournal {
public:
    struct Entry {
        std::string path;  // absolute, or relative to the working directory, below the root
        std::optional<std::string> bytes;  // none: the file is removed
    };

    static SaveJournal& GetInstance();
    // Carried bytes beyond which a commit first makes the carried files durable.
    static constexpr size_t kCheckpointBytes = 256 * 1024;
    // A slot file larger than this is not read (a hostile or damaged file).
    static constexpr size_t kMaxSlotBytes = 64 * 1024 * 1024;
    static constexpr std::string_view kSlotName = "save_journal.";

    // Journals every later commit of files below root (a directory). Replays the last complete
    // generation a crash left there, flushes the files and removes the slots. Empty root: off.
    void Open(const std::string& root);
    bool IsOpen() const { return !mRoot.empty(); }
    const std::string& Root() const { return mRoot; }
    // Whether path lies below the root (and the journal is open).
    bool Covers(const std::string& path) const;

    // Commits the entries as one (all below the root). On failure nothing of them is written.
    CommitResult Commit(const std::vector<Entry>& entries, FileSystem& fileSystem);
    // Makes every carried file durable and removes the slots; before files are changed outside
    // the journal (deleting all progress). False (logged) when a carried file could not be written.
    bool Checkpoint();

    // The generation of the last commit (0 before any).
    uint64_t Generation() const { return mGeneration; }

private:
    SaveJournal() = default;
    struct Carried {
        std::optional<std::string> bytes;
        bool applied = false;  // the file holds the bytes (not yet flushed)
    };
    std::string SlotPath(int slot) const;
    std::string RelativePath(const std::string& path) const;
    std::string FullPath(const std::string& relative) const;
    // The entries of a slot, or none when it is missing, damaged or of another form.
    std::optional<std::pair<uint64_t, std::map<std::string, Carried>>> ReadSlot(int slot) const;
    std::string EncodeSlot(uint64_t generation, const std::map<std::string, Carried>& entries) const;
    // Writes the carried bytes into the files that do not hold them yet; false when one failed.
    bool ApplyPending();
    // Flushes every carried file and the directories holding them.
    bool FlushCarried();
    void RemoveSlots();
    // Writes bytes over the start of an open file and cuts it to their length; errno on failure.
    static bool WriteInPlace(FileSystem& fileSystem, int fd, std::string_view bytes);

    std::string mRoot;  // ends without '/'
    uint64_t mGeneration = 0;
    int mNextSlot = 0;
    size_t mCarriedBytes = 0;
    std::map<std::string, Carried> mCarried;  // by path relative to the root
};

}  // namespace platform
