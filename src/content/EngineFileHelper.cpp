/*
 * Reads text and walks directory trees for the content code. Packaged text is read by a blocking
 * request on the calling thread, while remote text goes through EngineWebHelper and reaches its
 * callback in a later frame. Listing and deleting each check that the start is a directory and
 * then leave the work to a recursive helper that goes through the platform file system.
 */
#include "content/EngineFileHelper.h"

#include "content/EngineWebHelper.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

std::string EngineFileHelper::GetTextForStreamingAssets(const std::string& fullPath) {
    platform::HttpRequest request;
    request.url = platform::HttpClient::FileUrl(fullPath);
    request.allowFiles = true;
    request.timeoutSeconds = kStreamingTimeoutSeconds;
    platform::HttpResponse response = platform::HttpClient::Perform(request);
    // An empty file also gives "", so the caller can tell it from a failure only by the log.
    if (response.Ok()) return std::move(response.body);
    platform::LogError("error while reading files : " + request.url);
    platform::LogError(response.errorText);
    return "";
}

uint64_t EngineFileHelper::GetTextForRemote(const std::string& url, std::function<void(const std::string&)> callback) {
    platform::LogInfo("url:" + url);
    platform::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kRemoteTimeoutSeconds;
    // The lambda keeps its own copy of url because it runs after this function has returned. If
    // the request is aborted through EngineWebHelper, the callback is not called at all.
    return EngineWebHelper::GetInstance().Send(request, [url, callback = std::move(callback)](const platform::HttpResponse& response) {
        if (response.Ok()) {
            if (callback) callback(response.body);
            return;
        }
        platform::LogError("GetTextForRemote error: " + url);
        platform::LogError(response.errorText);
        if (callback) callback("");
    });
}

namespace {
bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap around.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Takes the part from the last dot on, so "a.tar.gz" gives ".gz"; a file type passed without its
// dot therefore matches nothing.
std::string Extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Join(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

void CollectFiles(const std::string& dir, const std::string& fileType, std::vector<std::string>& out) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    for (const std::string& name : fileSystem.ListDirectory(dir)) {
        std::string full = Join(dir, name);
        if (fileSystem.IsDirectory(full)) {
            CollectFiles(full, fileType, out);
        } else if (fileType.empty() || Extension(name) == fileType) {
            // Only the bare name is kept, so files of one name in two directories give two equal
            // entries.
            out.push_back(name);
        }
    }
}

// Deletes the files it may below dir; returns whether dir is empty afterwards.
bool DeleteBelow(const std::string& dir, const std::vector<std::string>& excludeExt) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    bool empty = true;
    for (const std::string& name : fileSystem.ListDirectory(dir)) {
        std::string full = Join(dir, name);
        if (fileSystem.IsDirectory(full)) {
            // Deeper levels are emptied the same way; a directory is removed only once empty.
            if (DeleteBelow(full, excludeExt) && fileSystem.Remove(full)) continue;
            empty = false;
            continue;
        }
        bool keep = false;
        // Compares name endings, not parsed extensions: "_old.xml" works as an entry too, and an
        // empty entry would keep every file.
        for (const std::string& ext : excludeExt) keep = keep || EndsWith(name, ext);
        // The order matters: a file to keep ends the test before Remove is reached.
        if (keep || !fileSystem.Remove(full)) empty = false;
    }
    return empty;
}
}  // namespace

std::vector<std::string> EngineFileHelper::GetPathFileList(const std::string& path, const std::string& fileType) {
    std::vector<std::string> files;
    if (!platform::FileSystem::GetInstance().IsDirectory(path)) return files;
    CollectFiles(path, fileType, files);
    return files;
}

void EngineFileHelper::DeleteAllFile(const std::string& fullPath, const std::vector<std::string>& excludeExt) {
    if (!platform::FileSystem::GetInstance().IsDirectory(fullPath)) return;
    // The result is not used, since the top directory stays even when it has become empty.
    DeleteBelow(fullPath, excludeExt);
}

bool EngineFileHelper::FileExist(const std::string& filePath) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    // A directory at this path does not count as a file.
    return fileSystem.Exists(filePath) && !fileSystem.IsDirectory(filePath);
}
