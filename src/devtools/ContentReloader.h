#pragma once
// The live reload of the authoring tree (--assets-dir): watches the tree and, when a map, common
// event, table, template, picture or sound changes, reads it anew and rebuilds the shown child
// map with the player's position and the runtime state kept. A file that no longer reads is reported (log and
// inspector) and the last good content stays.
#include <string>
#include <vector>

#include "platform/FileWatcher.h"

class ContentReloader {
public:
    // Starts watching root (already the resource loader's development root). False when the
    // platform cannot watch it (logged); the tree is then read but not reloaded.
    bool Start(const std::string& root);
    // Polled by the scheduler: changes wait until the tree has been quiet for a moment, as an
    // editor's save may be several writes.
    void Poll();

private:
    // True when the file read (or is not content that is reloaded); error says why not.
    bool Reload(const std::string& path, std::string& error);

    platform::FileWatcher mWatcher;
    std::vector<std::string> mPending;
    int mQuietPolls = 0;
    bool mRebuildPending = false;
};
