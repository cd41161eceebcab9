/*
 * Saves a set of files as one unit by way of a journal. Commit prepares the files, writes the
 * whole carried set into one of two slot files and flushes it; that flush is the commit, and only
 * then are the real files changed. mCarried holds what the slots still have to vouch for, until
 * Checkpoint flushes the real files and removes the slots. Open must come first: it reads the slot
 * with the higher generation and finishes the writes it lists.
 */
#include "platform/SaveJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/LittleEndian.h"
#include "platform/Log.h"
#include "platform/StorageSync.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "TMSJ";
constexpr uint16_t kVersion = 1;
constexpr uint8_t kWrite = 1;
constexpr uint8_t kRemove = 2;

// Flushes of a checkpoint run on a few short-lived threads, so that the file system commits
// them together instead of one disk round trip after another.
constexpr size_t kFlushThreads = 8;

// Thread t takes items t, t + threads and so on: of 20 items on 8 threads, thread 3 takes 3, 11
// and 19. With no items no thread starts. work must not throw, since an exception leaving a thread
// ends the process, and calls for different items must not write the same data.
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
            // When no more threads can be had, the caller does the shares left over, so each item
            // is still worked on once.
            for (size_t rest = t; rest < threads; ++rest) share(rest);
            break;
        }
    }
    for (std::thread& worker : workers) worker.join();
}

// Reads a 32-bit length and then that many bytes. After a successful GetLittle at lies within
// bytes, so the subtraction cannot wrap; on false at may already be past the length.
bool GetText(std::string_view bytes, size_t& at, std::string& text) {
    uint32_t size = 0;
    if (!GetLittle(bytes, at, size) || bytes.size() - at < size) return false;
    text.assign(bytes.substr(at, size));
    at += size;
    return true;
}

WriteFailure Classify(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return WriteFailure::NO_SPACE;
        case EROFS:
        case EACCES:
        case EPERM: return WriteFailure::READ_ONLY;
        default: return WriteFailure::OTHER;
    }
}

CommitResult Failed(int error, const std::string& what) {
    return CommitResult{false, Classify(error), what + ": " + std::strerror(error)};
}

std::string ParentOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// Removes the file at path; true as well when there is none, or a directory stands there (which
// a removal leaves alone). On false errno says why.
bool RemoveFileAt(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT || FileSystem::GetInstance().IsDirectory(path);
}

}  // namespace

// Writes over the old content and then cuts off what is left of a longer one. A crash in between
// leaves a mix of both, so callers need a checksum or the journal to cover that.
bool SaveJournal::WriteInPlace(FileSystem& fileSystem, int fd, std::string_view bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    if (!fileSystem.WriteAll(fd, bytes)) return false;
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

SaveJournal& SaveJournal::GetInstance() {
    static SaveJournal instance;
    return instance;
}

std::string SaveJournal::SlotPath(int slot) const { return mRoot + "/" + std::string(kSlotName) + std::to_string(slot); }

std::string SaveJournal::FullPath(const std::string& relative) const { return mRoot + "/" + relative; }

// With root /data, /data/a/../b.txt gives b.txt; /database/x fails on the slash test, and /data
// itself on the length test. An empty result means the path is not below the root.
std::string SaveJournal::RelativePath(const std::string& path) const {
    std::string normal = fs::path(path).lexically_normal().string();
    return normal.size() > mRoot.size() + 1 && normal.compare(0, mRoot.size(), mRoot) == 0 && normal[mRoot.size()] == '/'
               ? normal.substr(mRoot.size() + 1)
               : std::string();
}

bool SaveJournal::Covers(const std::string& path) const { return IsOpen() && !RelativePath(path).empty(); }

std::string SaveJournal::EncodeSlot(uint64_t generation, const std::map<std::string, Carried>& entries) const {
    std::string out;
    out += kMagic;
    PutLittle<uint16_t>(out, kVersion);
    PutLittle<uint64_t>(out, generation);
    PutLittle<uint32_t>(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [path, entry] : entries) {
        // The kind byte tells a removal from an empty file, since both are stored with a length of
        // 0.
        PutLittle<uint8_t>(out, entry.bytes ? kWrite : kRemove);
        PutLittle<uint32_t>(out, static_cast<uint32_t>(path.size()));
        out += path;
        const std::string& bytes = entry.bytes ? *entry.bytes : std::string();
        PutLittle<uint32_t>(out, static_cast<uint32_t>(bytes.size()));
        out += bytes;
    }
    // The checksum is worked out over all bytes so far before its own four are appended; ReadSlot
    // leaves them out in the same way.
    PutLittle<uint32_t>(out, Crc32(out));
    return out;
}

std::optional<std::pair<uint64_t, std::map<std::string, SaveJournal::Carried>>> SaveJournal::ReadSlot(int slot) const {
    const std::string path = SlotPath(slot);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return std::nullopt;
    if (static_cast<uint64_t>(st.st_size) > kMaxSlotBytes) {
        LogError("save journal " + path + " is larger than " + std::to_string(kMaxSlotBytes) + " bytes; not read");
        return std::nullopt;
    }
    std::optional<std::string> text = FileSystem::GetInstance().ReadFile(path);
    // 22 bytes is a slot with no entries: magic 4, version 2, generation 8, count 4, checksum 4.
    if (!text || text->size() < kMagic.size() + 2 + 8 + 4 + 4) return std::nullopt;
    std::string_view bytes(*text);
    size_t crcAt = bytes.size() - 4;
    uint32_t crc = 0;
    // A slot whose write a crash cut short (or that a failed commit emptied) does not count.
    if (bytes.substr(0, kMagic.size()) != kMagic || !GetLittle(bytes, crcAt, crc) || crc != Crc32(bytes.substr(0, bytes.size() - 4)))
        return std::nullopt;
    bytes.remove_suffix(4);
    size_t at = kMagic.size();
    uint16_t version = 0;
    uint64_t generation = 0;
    uint32_t count = 0;
    if (!GetLittle(bytes, at, version) || version != kVersion || !GetLittle(bytes, at, generation) || !GetLittle(bytes, at, count)) {
        LogError("save journal " + path + " is of an unknown form; not read");
        return std::nullopt;
    }
    std::map<std::string, Carried> entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        std::string name, content;
        if (!GetLittle(bytes, at, kind) || !GetText(bytes, at, name) || !GetText(bytes, at, content)) {
            LogError("save journal " + path + " ends inside an entry; not read");
            return std::nullopt;
        }
        // Only files below the root: an entry naming anything else is refused.
        fs::path relative = fs::path(name).lexically_normal();
        // Normalising first exposes hidden climbs: a/../../b becomes ../b and is refused. The
        // empty name is tested first because an empty path has no first element to look at.
        if (name.empty() || relative.is_absolute() || *relative.begin() == ".." || (kind != kWrite && kind != kRemove)) {
            LogError("save journal " + path + " names a file outside its folder (" + name + "); not read");
            return std::nullopt;
        }
        Carried entry;
        if (kind == kWrite) entry.bytes = std::move(content);
        entries[relative.string()] = std::move(entry);
    }
    return std::make_pair(generation, std::move(entries));
}

void SaveJournal::Open(const std::string& root) {
    // RelativePath expects a root without a closing slash, and lexically_normal keeps one, so it
    // is stripped next.
    mRoot = root.empty() ? std::string() : fs::path(root).lexically_normal().string();
    while (mRoot.size() > 1 && mRoot.back() == '/') mRoot.pop_back();
    mCarried.clear();
    mCarriedBytes = 0;
    mGeneration = 0;
    mNextSlot = 0;
    if (mRoot.empty()) return;
    std::optional<std::pair<uint64_t, std::map<std::string, Carried>>> latest;
    for (int slot = 0; slot < 2; ++slot) {
        auto read = ReadSlot(slot);
        // Each slot carries everything since the last checkpoint, so the higher generation alone
        // is enough and the two are not merged.
        if (read && (!latest || read->first > latest->first)) latest = std::move(read);
    }
    if (!latest) {
        RemoveSlots();
        return;
    }
    // The last complete save: its files are written where they differ, then made durable.
    mGeneration = latest->first;
    mCarried = std::move(latest->second);
    FileSystem& files = FileSystem::GetInstance();
    int rewritten = 0;
    for (auto& [relative, entry] : mCarried) {
        const std::string full = FullPath(relative);
        // Removals stay unapplied and are repeated by Checkpoint; a file already gone counts as
        // removed.
        if (!entry.bytes) continue;
        std::optional<std::string> current = files.IsDirectory(full) ? std::nullopt : files.ReadFile(full);
        // Files that already match are not written again, but Checkpoint still flushes them, as
        // their content may not have reached the disk.
        entry.applied = current && *current == *entry.bytes;
        rewritten += !entry.applied;
    }
    if (rewritten) LogWarning("save journal: " + std::to_string(rewritten) + " files of the last save completed after a crash");
    if (!Checkpoint()) LogError("save journal: the last save could not be written in full; it is kept for the next start");
}

// Tries again each entry not yet in place. One that fails stays pending in mCarried and does not
// stop the others.
bool SaveJournal::ApplyPending() {
    bool ok = true;
    FileSystem& fileSystem = FileSystem::GetInstance();
    for (auto& [relative, entry] : mCarried) {
        if (entry.applied) continue;
        const std::string full = FullPath(relative);
        if (!entry.bytes) {
            entry.applied = RemoveFileAt(full);
        } else if (!fileSystem.IsDirectory(full)) {
            // Rare (after a crash, or a failed write): each file on its own, replaced atomically.
            entry.applied = fileSystem.WriteFileAtomic(full, *entry.bytes);
        }
        if (!entry.applied) {
            LogError("save journal: cannot write " + full + " (" + std::strerror(errno) + ")");
            ok = false;
        }
    }
    return ok;
}

// Brings the carried files to the disk: contents first, then each parent directory once, so that
// renames and removals last too. False when an entry is still pending or a file could not be
// flushed, and the slots must then stay.
bool SaveJournal::FlushCarried() {
    bool ok = ApplyPending();
    std::vector<std::string> files, directories;
    for (const auto& [relative, entry] : mCarried) {
        const std::string full = FullPath(relative);
        if (entry.bytes && entry.applied) files.push_back(full);
        std::string directory = ParentOf(full);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) directories.push_back(std::move(directory));
    }
    // Chars rather than a vector of bool, which packs bits: threads setting neighbouring entries
    // would then write the same byte.
    std::vector<char> flushed(files.size(), 0);
    ForEachConcurrently(files.size(), [&](size_t i) {
        int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
        flushed[i] = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    });
    for (const std::string& directory : directories) FileSystem::SyncDirectory(directory);
    return ok && std::all_of(flushed.begin(), flushed.end(), [](char f) { return f != 0; });
}

void SaveJournal::RemoveSlots() {
    bool removed = false;
    // The unlink stands left of the || so that it runs for both slots, even when the first was
    // removed.
    for (int slot = 0; slot < 2; ++slot) removed = ::unlink(SlotPath(slot).c_str()) == 0 || removed;
    if (removed) FileSystem::SyncDirectory(mRoot);
    mNextSlot = 0;
}

bool SaveJournal::Checkpoint() {
    if (!IsOpen() || mCarried.empty()) return true;
    // The slots go only after the flush, since until then they are the durable copy of the carried
    // files. On failure both they and mCarried stay for a later try.
    if (!FlushCarried()) return false;
    mCarried.clear();
    mCarriedBytes = 0;
    RemoveSlots();
    return true;
}

// Returns a failure only while no target file has been changed yet. Once the slot is flushed the
// set counts as saved, and a file that cannot be written is logged and left pending. If the
// checkpoint at the start fails, its files travel on into the next slot.
CommitResult SaveJournal::Commit(const std::vector<Entry>& entries, FileSystem& fileSystem) {
    if (!IsOpen()) return CommitResult{false, WriteFailure::OTHER, "no save journal is open"};
    // Carried files from long ago are on the disk by now: a checkpoint keeps the slots small.
    if (mCarriedBytes > kCheckpointBytes) Checkpoint();

    // Everything that can fail before the commit: each file is opened or written beside its place.
    struct Prepared {
        std::string relative, full, temp;
        const std::optional<std::string>* bytes = nullptr;
        int fd = -1;
    };
    std::vector<Prepared> prepared;
    prepared.reserve(entries.size());
    auto abandon = [&prepared] {
        for (Prepared& p : prepared) {
            if (p.fd >= 0) ::close(p.fd);
            if (!p.temp.empty()) ::unlink(p.temp.c_str());
        }
    };
    for (const Entry& entry : entries) {
        Prepared p;
        p.relative = RelativePath(entry.path);
        p.full = FullPath(p.relative);
        p.bytes = &entry.bytes;
        if (p.relative.empty()) {
            abandon();
            return CommitResult{false, WriteFailure::OTHER, entry.path + " is not below " + mRoot};
        }
        if (entry.bytes) {
            struct stat st {};
            const bool exists = ::stat(p.full.c_str(), &st) == 0;
            if (exists && !S_ISREG(st.st_mode)) {
                abandon();
                return Failed(EISDIR, "cannot write " + p.full);
            }
            // A file with a second name (an unreadable file kept aside) is replaced, not overwritten.
            if (exists && st.st_nlink == 1) {
                // Opened without O_TRUNC: the old content must survive until the set is committed.
                // Opening now also finds a permission error while it can still stop the save.
                p.fd = ::open(p.full.c_str(), O_WRONLY | O_CLOEXEC);
                if (p.fd < 0) {
                    int error = errno;
                    abandon();
                    return Failed(error, "cannot open " + p.full);
                }
            } else {
                fileSystem.CreateDirectories(ParentOf(p.full));
                p.temp = FileSystem::TemporaryPath(p.full);
                int fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                bool written = fd >= 0 && fileSystem.WriteAll(fd, *entry.bytes);
                int error = errno;
                if (fd >= 0) ::close(fd);
                if (!written) {
                    CommitResult failed = Failed(error, "cannot write " + p.temp);
                    // Put on the list so that abandon finds its temporary file; the message is
                    // built before the move empties p.
                    prepared.push_back(std::move(p));
                    abandon();
                    return failed;
                }
            }
        }
        prepared.push_back(std::move(p));
    }

    // Starts from the files still carried, because this slot must stand without the other; a new
    // entry replaces an older one for the same path.
    std::map<std::string, Carried> next = mCarried;
    for (const Prepared& p : prepared) next[p.relative] = Carried{*p.bytes, false};
    const std::string slot = SlotPath(mNextSlot);
    const bool slotExisted = ::access(slot.c_str(), F_OK) == 0;
    int slotFd = ::open(slot.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // The commit: the flush of the slot that holds the whole set under the next generation.
    bool committed = slotFd >= 0 && WriteInPlace(fileSystem, slotFd, EncodeSlot(mGeneration + 1, next)) && ::fdatasync(slotFd) == 0;
    int error = errno;
    if (!committed) {
        // A slot that may hold part of this set is emptied, so that it never counts.
        if (slotFd >= 0 && ::ftruncate(slotFd, 0) == 0) ::fdatasync(slotFd);
        if (slotFd >= 0) ::close(slotFd);
        abandon();
        return Failed(error, "cannot write the save journal " + slot);
    }
    ::close(slotFd);
    if (!slotExisted) FileSystem::SyncDirectory(mRoot);
    ++mGeneration;
    // The next commit takes the other slot, so this one stays whole while that is written.
    mNextSlot ^= 1;
    mCarried = std::move(next);

    // Committed: the files follow, unflushed (the slot holds them until a checkpoint).
    for (Prepared& p : prepared) {
        Carried& carried = mCarried[p.relative];
        if (!p.bytes->has_value()) {
            carried.applied = RemoveFileAt(p.full);
        } else if (!p.temp.empty()) {
            carried.applied = ::rename(p.temp.c_str(), p.full.c_str()) == 0;
            if (!carried.applied) ::unlink(p.temp.c_str());
        } else {
            // Not atomic, but a crash halfway is repaired by Open, which finds the file different
            // from the slot's copy.
            carried.applied = WriteInPlace(fileSystem, p.fd, **p.bytes);
            ::close(p.fd);
        }
        p.fd = -1;
        if (!carried.applied) LogError("save journal: " + p.full + " is written at the next save or start (" + std::strerror(errno) + ")");
    }
    // Gives entries that failed just now, or in an earlier commit, another try.
    ApplyPending();
    mCarriedBytes = 0;
    // Counted afresh, since a replaced entry would otherwise be counted twice.
    for (const auto& [relative, carried] : mCarried) mCarriedBytes += relative.size() + (carried.bytes ? carried.bytes->size() : 0);
    SyncPersistentStorage();  // the browser's copy of the save folder (one transaction of IndexedDB)
    return CommitResult{};
}

}  // namespace platform
