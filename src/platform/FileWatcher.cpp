/*
 * Watches a folder tree through Linux inotify and turns its events into paths relative to the
 * root. Watch opens the descriptor and registers the tree; Poll then drains pending events and
 * registers folders that appear later. The two meet in mFolders, which maps each watch descriptor
 * to its relative folder, because an event carries only that descriptor and a bare name. On other
 * platforms Watch fails with a message and Poll returns nothing.
 */
#include "platform/FileWatcher.h"

#include <algorithm>
#include <filesystem>

#include "platform/Log.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace platform {

namespace {
#ifdef __linux__
// A change to a file's contents counts once its writer closes it. The move events cover files
// replaced by a rename, as an atomic write does.
constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
// More folders than any authoring tree has; a tree beyond it is watched in part (warned).
constexpr size_t kMaxFolders = 4096;
#endif
}  // namespace

FileWatcher::~FileWatcher() {
#ifdef __linux__
    if (mFd >= 0) close(mFd);
#endif
}

#ifdef __linux__

bool FileWatcher::Watch(const std::string& root, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        error = "not a folder: " + root;
        return false;
    }
    // Non-blocking mode is what lets Poll return when no events are left, rather than wait for the
    // next one.
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd < 0) {
        error = std::string("inotify: ") + std::strerror(errno);
        return false;
    }
    mRoot = root;
    while (!mRoot.empty() && mRoot.back() == '/') mRoot.pop_back();
    AddTree("");
    return true;
}

// Registers one folder and then its subfolders, each as a path relative to the root, where "" is
// the root itself. A folder that cannot be watched is logged and skipped with all below it.
void FileWatcher::AddTree(const std::string& relative) {
    if (mFolders.size() >= kMaxFolders) {
        LogWarning("file watcher: more than " + std::to_string(kMaxFolders) + " folders under " + mRoot + ", " + relative + " is not watched");
        return;
    }
    std::string full = relative.empty() ? mRoot : mRoot + "/" + relative;
    int wd = inotify_add_watch(mFd, full.c_str(), kMask);
    if (wd < 0) {
        LogWarning("file watcher: cannot watch " + full + ": " + std::strerror(errno));
        return;
    }
    // inotify returns the same descriptor for a folder it already watches, so a folder renamed
    // within the tree gets its new path here.
    mFolders[wd] = relative;
    std::error_code ec;
    // Symbolic links are not followed, as one pointing upwards would make the recursion loop.
    for (const auto& entry : std::filesystem::directory_iterator(full, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec))
            AddTree(relative.empty() ? entry.path().filename().string() : relative + "/" + entry.path().filename().string());
}

std::vector<std::string> FileWatcher::Poll() {
    std::vector<std::string> changed;
    if (mFd < 0) return changed;
    // Events are read in place through a cast pointer, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[16384];
    while (true) {
        ssize_t length = read(mFd, buffer, sizeof buffer);
        if (length <= 0) break;
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // Each event is followed by a name field of len bytes, so the step differs from one
            // event to the next.
            at += sizeof(inotify_event) + event->len;
            // A folder that went (removed, or its tree unmounted) frees its watch and its place.
            if (event->mask & IN_IGNORED) {
                mFolders.erase(event->wd);
                continue;
            }
            auto folder = mFolders.find(event->wd);
            // Skips events for unknown descriptors, and those without a name, which concern the
            // watched folder itself.
            if (folder == mFolders.end() || event->len == 0) continue;
            std::string path = folder->second.empty() ? event->name : folder->second + "/" + event->name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) AddTree(path);
                continue;
            }
            // A file saved several times between two polls is listed once, at its first place.
            if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
        }
    }
    return changed;
}

#else

// Names the root in the error and leaves the watcher idle, so callers can go on without live
// changes.
bool FileWatcher::Watch(const std::string& root, std::string& error) {
    error = "watching files is not available on this platform (" + root + ")";
    return false;
}

void FileWatcher::AddTree(const std::string&) {}

std::vector<std::string> FileWatcher::Poll() { return {}; }

#endif

}  // namespace platform
