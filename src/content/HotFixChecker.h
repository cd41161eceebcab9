#pragma once
// The start-up version check: brings the writable bundle directory up to date from the package
// and, when enabled, the content server, then writes the new index and version file there.
//
// Local files that do not match the local version file (a changed or missing bundle, a missing or
// unreadable index) are fetched again as if they were absent.
//
// It runs as a sequence of steps over frames (web requests advanced by the scheduler's per-frame
// timer) and ends in exactly one call of the completion callback: true when the content is up to
// date, false otherwise, with FailureReason() a text the loading screen can show.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetBundleConfig.h"
#include "content/DownloadAssetBundle.h"
#include "content/VersionInfo.h"
#include "shell/Config.h"

enum class UpdateType { NONE = 0, APP_UPDATE = 1, AB_UPDATE = 2 };

struct HotFixOptions {
    bool checkHotFix = Config::CHECK_HOT_FIX;
    std::string streamingRoot = Config::STREAMING_ASSET_BUNDLE_ROOT;    // ends in "/"
    std::string persistentRoot = Config::PERSISTENT_ASSET_BUNDLE_ROOT;  // ends in "/"
};

class HotFixChecker {
public:
    using FinishCallback = std::function<void(bool)>;
    static constexpr int kMaxRetryCount = 3;

    explicit HotFixChecker(HotFixOptions options = {});
    ~HotFixChecker();  // a running check is dropped: no callback after this
    HotFixChecker(const HotFixChecker&) = delete;
    HotFixChecker& operator=(const HotFixChecker&) = delete;

    // Starts the check; refused (false) while one runs or after one has run.
    bool StartCheckHotFix(FinishCallback callback);

    // What remote is relative to local: dotted decimal versions compared part by part.
    static UpdateType CheckVersion(const std::string& localVersion, const std::string& remoteVersion);
    static const Patch* FindPatch(const std::string& name, const std::vector<Patch>& patches);

    // Fetches every entry (Name = the address) into savePath one after the other, checks each
    // file's MD5, retries the failed ones up to maxRetryCount more passes, then calls back.
    void DownloadAndSaveFiles(const std::string& savePath, std::vector<Patch> filePatchs,
                              std::function<void(bool)> callback, int maxRetryCount);

    bool IsRunning() const { return mRunning; }
    bool IsFinished() const { return mFinished; }
    bool Succeeded() const { return mSuccess; }
    const std::string& FailureReason() const { return mFailureReason; }
    // The work list of the run (addresses), and the bytes it downloads from the content server.
    const std::vector<Patch>& WorkList() const { return mPatches; }
    float TotalSize() const { return mTotalSize; }
    // Every address fetched, retries included, in order.
    const std::vector<std::string>& FetchedAddresses() const { return mFetched; }
    // The local files found damaged at the start of the run (bundle names, and the index's file
    // name when the index was missing or unreadable); they are fetched again.
    const std::vector<std::string>& DamagedFiles() const { return mDamaged; }

private:
    void OnRemoteVersion(const std::string& text);
    void CompareVersions();
    void OnRemoteIndex(const std::string& text);
    void FetchWorkList();
    void OnFetched(bool success);
    void Finish(bool success, std::string reason);
    void FetchNext();
    void OnEntryEnded();
    bool AcceptName(const std::string& name);
    void FindDamagedLocalContent();

    HotFixOptions mOptions;
    FinishCallback mCallback;
    bool mRunning = false;
    bool mFinished = false;
    bool mSuccess = false;
    std::string mFailureReason;

    std::optional<VersionInfo> localVersionInfo;
    std::string localVersion;
    std::optional<AssetBundleConfig> localAssetBundleConfig;
    std::optional<VersionInfo> streamingVersionInfo;
    std::string streamingVersion;
    std::string hotFixUrl;
    std::vector<Patch> mPatches;
    float mTotalSize = 0;
    std::optional<VersionInfo> remoteVersionInfo;
    std::optional<VersionInfo> mNewVersionInfo;
    int mRejectedNames = 0;
    uint64_t mTextRequest = 0;

    // The running DownloadAndSaveFiles pass.
    struct FetchPass {
        std::string savePath;
        std::vector<Patch> entries;
        size_t next = 0;
        std::vector<Patch> failed;
        std::function<void(bool)> callback;
        int retriesLeft = 0;
    };
    FetchPass mPass;
    std::unique_ptr<DownloadAssetBundle> mDownload;
    std::vector<std::string> mFetched;
    std::vector<std::string> mDamaged;
    // Packaged files are addressed by their absolute path, fetched ones by their address.
    static bool IsPackaged(const std::string& address);
    // A packaged file whose size differs from the size its version file declares is damaged; it
    // is refused before it is copied (logged).
    static bool PackagedSizeMatches(const Patch& entry);
    // Why entries of the last pass failed: the installation's own files are damaged (a wrong size
    // or digest), or a fetched file could not be stored; otherwise the network is to blame.
    bool mPackageDamaged = false;
    bool mStorageFailed = false;
};
