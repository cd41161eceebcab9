#pragma once
// The file and text-fetch helpers of the content code: packaged text read synchronously, remote
// text fetched over frames, and listing, testing and deleting files below a directory.
#include <functional>
#include <string>
#include <vector>

struct EngineFileHelper {
    static constexpr long kStreamingTimeoutSeconds = 5;
    static constexpr long kRemoteTimeoutSeconds = 30;

    // The text of a packaged file, or "" (two error lines logged). Blocks for up to 5 s.
    static std::string GetTextForStreamingAssets(const std::string& fullPath);
    // Fetches the text at url over the next frames and calls back exactly once: with the body,
    // or with "" on a network or HTTP error (logged). Returns the request id (EngineWebHelper).
    static uint64_t GetTextForRemote(const std::string& url, std::function<void(const std::string&)> callback);

    // Names (no directory) of every file below path, all levels, whose extension (with its dot)
    // equals fileType, or all when fileType is empty. Empty for a missing directory.
    static std::vector<std::string> GetPathFileList(const std::string& path, const std::string& fileType = "");
    // Deletes every file below fullPath except those ending in one of excludeExt, then every
    // subdirectory left empty. fullPath itself stays.
    static void DeleteAllFile(const std::string& fullPath, const std::vector<std::string>& excludeExt = {});
    static bool FileExist(const std::string& filePath);
};
