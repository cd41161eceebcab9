#pragma once
// Tells which files under a directory tree were written, moved in, created or deleted, for the
// live reload of the authoring tree. On Linux through inotify (new folders are watched as they
// appear); elsewhere Watch fails with a reason and nothing is told.
#include <map>
#include <string>
#include <vector>

namespace platform {

class FileWatcher {
public:
    FileWatcher() = default;
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Watches root and every folder below it. False with error when it cannot.
    bool Watch(const std::string& root, std::string& error);
    // The files changed since the last call, as paths relative to root ("Assets/Game/Csv/Prop.csv"),
    // each once, in the order first seen. Never blocks.
    std::vector<std::string> Poll();

private:
    void AddTree(const std::string& relative);

    int mFd = -1;
    std::string mRoot;
    std::map<int, std::string> mFolders;  // watch descriptor -> folder relative to root ("" for root)
};

}  // namespace platform
