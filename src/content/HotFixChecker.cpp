/*
 * Compares the version files of the writable directory, the package and the content server,
 * fetches the bundles whose digests differ one at a time, then writes the new index and version
 * file. StartCheckHotFix leads, through the remote version when enabled, to CompareVersions, which
 * ends the run or fills mPatches for FetchWorkList. DownloadAndSaveFiles then alternates between
 * FetchNext and OnEntryEnded until its callback reaches OnFetched. The steps hand state on through
 * members such as mPass, mDamaged and mNewVersionInfo. Finish may destroy the object, so its
 * callers touch no member afterwards.
 */
#include "content/HotFixChecker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "content/AssetBundleManager.h"
#include "content/EngineFileHelper.h"
#include "content/EngineWebHelper.h"
#include "content/FileTool.h"
#include "content/MD5Manager.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {
// Gives at least one part even for an empty string, which CheckVersion relies on when it reads
// a[0] and b[0]. "1.12.3" gives 1, 12, 3, and "1." gives 1, 0, since the empty part after the last
// dot still counts.
std::vector<int32_t> VersionParts(const std::string& version) {
    std::vector<int32_t> parts;
    size_t start = 0;
    while (start <= version.size()) {
        size_t end = version.find('.', start);
        if (end == std::string::npos) end = version.size();
        int32_t value = 0;
        // Files are checked on reading; anything unreadable here counts as 0.
        std::from_chars(version.data() + start, version.data() + end, value);
        parts.push_back(value);
        start = end + 1;
    }
    return parts;
}

std::string FormatNumber(float value) {
    std::ostringstream out;
    // The default of 6 digits would print 1500000 as 1.5e+06; with 12 it is printed in full.
    out.precision(12);
    out << static_cast<double>(value);
    return out.str();
}
}  // namespace

HotFixChecker::HotFixChecker(HotFixOptions options) : mOptions(std::move(options)) {}

HotFixChecker::~HotFixChecker() {
    // The pending request's callback captures this, so it must not outlive the checker.
    if (mTextRequest) EngineWebHelper::GetInstance().Abort(mTextRequest);
    mDownload.reset();
}

// Parts are compared as numbers, so 1.10 is newer than 1.9. Local 1.2 against remote 2.0 gives
// APP_UPDATE because the first part is higher, 1.2 against 1.3 gives AB_UPDATE, and 2.0 against
// 1.9 gives NONE.
UpdateType HotFixChecker::CheckVersion(const std::string& localVersion, const std::string& remoteVersion) {
    if (localVersion == remoteVersion) return UpdateType::NONE;
    std::vector<int32_t> a = VersionParts(localVersion);
    std::vector<int32_t> b = VersionParts(remoteVersion);
    if (a[0] < b[0]) return UpdateType::APP_UPDATE;
    for (size_t i = 0; i < a.size(); ++i) {
        int32_t x = a[i];
        int32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? UpdateType::AB_UPDATE : UpdateType::NONE;
    }
    // Reached when remote matches every local part. A longer remote counts as newer even if its
    // extra parts are 0: 1.2 to 1.2.0 is AB_UPDATE, while 1.2.0 to 1.2 is NONE because the missing
    // part was read as 0.
    return b.size() > a.size() ? UpdateType::AB_UPDATE : UpdateType::NONE;
}

// The result points into patches, so it holds only while that vector is unchanged. With duplicate
// names the first entry wins.
const Patch* HotFixChecker::FindPatch(const std::string& name, const std::vector<Patch>& patches) {
    for (const Patch& patch : patches)
        if (patch.Name == name) return &patch;
    return nullptr;
}

bool HotFixChecker::StartCheckHotFix(FinishCallback callback) {
    if (mRunning || mFinished) {
        platform::LogWarning("the version check runs once per start");
        return false;
    }
    mCallback = std::move(callback);
    mRunning = true;
    auto& fileSystem = platform::FileSystem::GetInstance();

    std::string localPath = mOptions.persistentRoot + Config::VERSION_INFO_FILE_NAME;
    if (auto text = fileSystem.ReadFile(localPath)) localVersionInfo = VersionInfo::FromXml(*text, localPath);
    localVersion = localVersionInfo ? localVersionInfo->Version : "0.0";
    platform::LogInfo("本地版本：" + localVersion);
    if (localVersionInfo) FindDamagedLocalContent();

    std::string streamingPath = mOptions.streamingRoot + Config::VERSION_INFO_FILE_NAME;
    std::string streamingText = EngineFileHelper::GetTextForStreamingAssets(streamingPath);
    if (!streamingText.empty()) streamingVersionInfo = VersionInfo::FromXml(streamingText, streamingPath);
    // The run cannot go on without the package's version file, as its patch list is used in every
    // comparison. The callback may thus run before this method returns; true only says that the
    // check was started.
    if (!streamingVersionInfo) {
        platform::LogError("Streaming Version Info error");
        Finish(false, "安装包资源版本信息读取失败");
        return true;
    }
    streamingVersion = streamingVersionInfo->Version;
    platform::LogInfo("安装包版本：" + streamingVersion);

    // With no remote version read, CompareVersions takes the remote as 0.0 and works from the
    // package alone.
    if (!mOptions.checkHotFix) {
        CompareVersions();
        return true;
    }
    hotFixUrl = localVersionInfo ? localVersionInfo->HotFixUrl : streamingVersionInfo->HotFixUrl;
    mTextRequest = EngineFileHelper::GetTextForRemote(hotFixUrl + "/" + Config::VERSION_INFO_FILE_NAME,
                                                      [this](const std::string& text) { OnRemoteVersion(text); });
    return true;
}

void HotFixChecker::OnRemoteVersion(const std::string& text) {
    mTextRequest = 0;
    if (!text.empty()) remoteVersionInfo = VersionInfo::FromXml(text, hotFixUrl + "/" + Config::VERSION_INFO_FILE_NAME);
    if (!remoteVersionInfo) {
        platform::LogInfo("连接热更新服务器失败，跳过远程版本更新");
    } else if (CheckVersion(streamingVersion, remoteVersionInfo->Version) == UpdateType::APP_UPDATE) {
        platform::LogInfo("大版本更新,本地版本：" + localVersion + ",远程版本:" + remoteVersionInfo->Version);
        Finish(false, "发现新的应用版本 " + remoteVersionInfo->Version + "，请更新应用后再进入游戏");
        return;
    }
    CompareVersions();
}

void HotFixChecker::FindDamagedLocalContent() {
    // The local files are checked against the local version file, not trusted: a bundle changed
    // or cut short on disk, or an index that is gone or unreadable, would otherwise fail every
    // start. Each is fetched again (from the package, or the content server) by the update pass.
    const std::string indexPath = mOptions.persistentRoot + Config::ASSET_BUNDLE_CONFIG_FILE_NAME;
    std::optional<std::string> indexText = platform::FileSystem::GetInstance().ReadFile(indexPath);
    if (!indexText || !AssetBundleConfig::FromXml(*indexText, indexPath)) {
        platform::LogError("本地资源索引缺失或损坏，重新获取:" + indexPath);
        mDamaged.push_back(Config::ASSET_BUNDLE_CONFIG_FILE_NAME);
    }
    for (const Patch& patch : localVersionInfo->Patches) {
        if (!FileTool::IsBundleFileName(patch.Name)) continue;  // refused by the update pass
        // An intact file's bytes go on to the bundle loader, which then need not read it again.
        const std::string path = mOptions.persistentRoot + patch.Name;
        // The identity is taken before the bytes are read, so a file replaced in between is paired
        // with its old identity, not with that of the replacement.
        auto identity = platform::IdentifyFile(path);
        platform::ByteBuffer bytes;
        std::optional<std::string> digest = MD5Manager::GetInstance().BuildFileMd5(path, &bytes);
        if (digest && *digest == patch.MD5) {
            if (identity) AssetBundleManager::GetInstance().KeepReadBytes(path, std::move(bytes), *identity);
            continue;
        }
        platform::LogError("本地资源文件损坏，重新获取:" + patch.Name);
        mDamaged.push_back(patch.Name);
    }
}

// A refused name is skipped but counted: the other files are still fetched, and OnFetched then
// fails the run instead of recording a version that lacks one.
bool HotFixChecker::AcceptName(const std::string& name) {
    if (FileTool::IsBundleFileName(name)) return true;
    platform::LogError("非法的资源文件名，已跳过:" + name);
    ++mRejectedNames;
    return false;
}

void HotFixChecker::CompareVersions() {
    // A missing or disabled remote counts as 0.0 with an empty patch list, which is not newer than
    // any package version.
    const bool remoteCounts = remoteVersionInfo && remoteVersionInfo->Enable;
    const std::string remoteVersion = remoteCounts ? remoteVersionInfo->Version : "0.0";
    platform::LogInfo("远程版本：" + remoteVersion);
    mPatches.clear();
    mTotalSize = 0;
    static const std::vector<Patch> kNone;
    // Damaged local files count as absent, so that they are fetched again below.
    std::vector<Patch> intactLocalPatches;
    if (localVersionInfo) {
        for (const Patch& patch : localVersionInfo->Patches)
            if (std::find(mDamaged.begin(), mDamaged.end(), patch.Name) == mDamaged.end()) intactLocalPatches.push_back(patch);
    }
    const std::vector<Patch>& localPatches = intactLocalPatches;
    const std::vector<Patch>& streamingPatches = streamingVersionInfo->Patches;
    const std::vector<Patch>& remotePatches = remoteCounts ? remoteVersionInfo->Patches : kNone;

    // Anything but NONE means work, APP_UPDATE included: a first start compares local 0.0 with
    // package 1.0 and goes on to copy. A damaged file also forces the run on when the versions
    // agree.
    if (CheckVersion(localVersion, streamingVersion) == UpdateType::NONE &&
        CheckVersion(localVersion, remoteVersion) == UpdateType::NONE && mDamaged.empty()) {
        platform::LogInfo("无需更新");
        Finish(true, "");
        return;
    }

    // The package is at least as new as the remote, so everything comes from it. With local 1.2,
    // package 1.3 and remote 1.3, only the packaged bundles whose digest differs from an intact
    // local one are copied, and nothing is downloaded.
    if (CheckVersion(streamingVersion, remoteVersion) == UpdateType::NONE) {
        for (const Patch& p : streamingPatches) {
            if (!AcceptName(p.Name)) continue;
            const Patch* local = FindPatch(p.Name, localPatches);
            if (!local || local->MD5 != p.MD5) mPatches.push_back({mOptions.streamingRoot + p.Name, p.MD5, p.Size});
        }
        mNewVersionInfo = streamingVersionInfo;
        std::string indexPath = mOptions.streamingRoot + Config::ASSET_BUNDLE_CONFIG_FILE_NAME;
        std::string indexText = EngineFileHelper::GetTextForStreamingAssets(indexPath);
        if (!indexText.empty()) localAssetBundleConfig = AssetBundleConfig::FromXml(indexText, indexPath);
        FetchWorkList();
        return;
    }

    // Each remote entry takes the nearest source with the right digest: an intact local file needs
    // nothing, a packaged one is copied, and the rest is downloaded. Only downloads add to
    // mTotalSize.
    for (const Patch& r : remotePatches) {
        if (!AcceptName(r.Name)) continue;
        const Patch* local = FindPatch(r.Name, localPatches);
        if (local && local->MD5 == r.MD5) continue;
        const Patch* packaged = FindPatch(r.Name, streamingPatches);
        if (packaged && packaged->MD5 == r.MD5) {
            mPatches.push_back({mOptions.streamingRoot + r.Name, r.MD5, r.Size});
        } else {
            mPatches.push_back({streamingVersionInfo->HotFixUrl + "/" + r.Name, r.MD5, r.Size});
            mTotalSize += r.Size;
        }
    }
    // Only remembered here; OnFetched writes it to disk once all files have passed their check.
    mNewVersionInfo = remoteVersionInfo;
    mTextRequest = EngineFileHelper::GetTextForRemote(hotFixUrl + "/" + Config::ASSET_BUNDLE_CONFIG_FILE_NAME,
                                                      [this](const std::string& text) { OnRemoteIndex(text); });
}

// If the index is empty or unreadable, the bundles are fetched all the same, and OnFetched then
// ends the run as failed.
void HotFixChecker::OnRemoteIndex(const std::string& text) {
    mTextRequest = 0;
    if (!text.empty()) localAssetBundleConfig = AssetBundleConfig::FromXml(text, hotFixUrl + "/" + Config::ASSET_BUNDLE_CONFIG_FILE_NAME);
    FetchWorkList();
}

// The list may be empty, for example when only the local index was damaged. The pass then succeeds
// at once and OnFetched still writes the index and version file.
void HotFixChecker::FetchWorkList() {
    platform::LogInfo("更新资源数量：" + std::to_string(mPatches.size()) + "，下载资源大小：" + FormatNumber(mTotalSize));
    if (!platform::FileSystem::GetInstance().CreateDirectories(mOptions.persistentRoot))
        platform::LogError("cannot create " + mOptions.persistentRoot);
    DownloadAndSaveFiles(mOptions.persistentRoot, mPatches, [this](bool success) { OnFetched(success); }, kMaxRetryCount);
}

void HotFixChecker::OnFetched(bool success) {
    if (!success) {
        // Each pass resets both flags, so they tell of the last one only. When both are set, the
        // damaged package is the reason shown.
        if (mPackageDamaged) Finish(false, "安装包已损坏，请重新安装游戏");
        else if (mStorageFailed) Finish(false, "资源保存失败，请检查存储空间后重新启动游戏");
        else Finish(false, "资源更新失败，请检查网络后重新启动游戏");
        return;
    }
    if (!localAssetBundleConfig || !mNewVersionInfo) {
        Finish(false, "资源索引读取失败，请重新启动游戏");
        return;
    }
    if (mRejectedNames > 0) {
        Finish(false, "资源版本信息含有非法的文件名");
        return;
    }
    // The index first: a version file is written only over content it describes.
    auto& fileSystem = platform::FileSystem::GetInstance();
    // If the index cannot be written, the || skips the version file, so the old version stays
    // recorded and the next start does not take the update as done.
    if (!fileSystem.WriteFileAtomic(mOptions.persistentRoot + Config::ASSET_BUNDLE_CONFIG_FILE_NAME, localAssetBundleConfig->ToXml()) ||
        !fileSystem.WriteFileAtomic(mOptions.persistentRoot + Config::VERSION_INFO_FILE_NAME, mNewVersionInfo->ToXml())) {
        Finish(false, "资源信息保存失败，请检查存储空间");
        return;
    }
    Finish(true, "");
}

void HotFixChecker::Finish(bool success, std::string reason) {
    // The state is set before the callback runs, so that it can read Succeeded and FailureReason.
    // The callback is moved to a local because the member would be destroyed with the checker
    // while still running.
    mRunning = false;
    mFinished = true;
    mSuccess = success;
    mFailureReason = std::move(reason);
    // The callback may destroy this checker: nothing is touched after it.
    FinishCallback callback = std::move(mCallback);
    mCallback = nullptr;
    if (callback) callback(success);
}

bool HotFixChecker::IsPackaged(const std::string& address) { return !address.empty() && address.front() == '/'; }

// Passes entries that are not packaged, declare no size or cannot be identified; the digest check
// after the copy settles those. The tolerance is one byte or a millionth of the size: 100000000
// declared bytes may differ by 100, while 500000 may differ by 1.
bool HotFixChecker::PackagedSizeMatches(const Patch& entry) {
    if (!IsPackaged(entry.Name) || entry.Size <= 0) return true;
    const std::optional<platform::FileIdentity> file = platform::IdentifyFile(entry.Name);
    // Sizes are stored as floats: exact below 16 MiB, within a few bytes above.
    const double declared = entry.Size;
    if (!file || std::abs(static_cast<double>(file->size) - declared) <= std::max(1.0, declared * 1e-6)) return true;
    platform::LogError("安装包中的资源大小不符，未复制:" + entry.Name + "（应为 " + FormatNumber(entry.Size) + " 字节，实为 " +
                       std::to_string(file->size) + " 字节）");
    return false;
}

// Starts one pass, and FetchNext calls it again with the failed entries and one retry less. With
// maxRetryCount 3 an entry is tried at most 4 times. The entries and callback are taken by value
// because a retry hands them over from mPass, which is overwritten here.
void HotFixChecker::DownloadAndSaveFiles(const std::string& savePath, std::vector<Patch> filePatchs,
                                         std::function<void(bool)> callback, int maxRetryCount) {
    mPass.savePath = savePath;
    mPass.entries = std::move(filePatchs);
    mPass.next = 0;
    mPass.failed.clear();
    mPass.callback = std::move(callback);
    mPass.retriesLeft = maxRetryCount;
    mPackageDamaged = mStorageFailed = false;
    FetchNext();
}

// Starts the entry at mPass.next, or closes the pass when none is left. An entry refused for its
// size is put in failed without a copy, and the method moves straight on to the next.
void HotFixChecker::FetchNext() {
    if (mPass.next < mPass.entries.size()) {
        const Patch& entry = mPass.entries[mPass.next];
        mFetched.push_back(entry.Name);
        mDownload = std::make_unique<DownloadAssetBundle>(entry.Name, mPass.savePath);
        // A folder where the bundle belongs would refuse it at every start.
        platform::FileSystem::GetInstance().MoveAsideDirectory(mDownload->m_SaveFilePath);
        if (!PackagedSizeMatches(entry)) {
            mPackageDamaged = true;
            mPass.failed.push_back(entry);
            ++mPass.next;
            return FetchNext();
        }
        mDownload->Download(nullptr, [this] { OnEntryEnded(); });
        return;
    }
    if (mPass.failed.empty()) {
        // Moved out before the call, since the callback may end the run and destroy the checker
        // along with mPass.
        auto callback = std::move(mPass.callback);
        callback(true);
        return;
    }
    const std::string count = std::to_string(mPass.failed.size());
    platform::LogWarning("下载失败:" + count);
    if (mPass.retriesLeft <= 0) {
        platform::LogError("download file failed count:" + count);
        auto callback = std::move(mPass.callback);
        callback(false);
        return;
    }
    platform::LogInfo("重试下载");
    std::vector<Patch> failed = std::move(mPass.failed);
    DownloadAndSaveFiles(mPass.savePath, std::move(failed), std::move(mPass.callback), mPass.retriesLeft - 1);
}

// Judges the entry by the file now on disk, not by a reported result: a file that is missing or
// has another digest puts the entry in failed for the next pass.
void HotFixChecker::OnEntryEnded() {
    const Patch& entry = mPass.entries[mPass.next];
    // Copied first, because the path is still needed after the download object has been told to
    // clean up.
    std::string savedFile = mDownload->m_SaveFilePath;
    mStorageFailed = mStorageFailed || mDownload->m_WriteFailed;
    mDownload->Destory();
    std::optional<std::string> digest = MD5Manager::GetInstance().BuildFileMd5(savedFile);
    // BuildFileMd5 gives lower-case digits and the comparison is exact, so the declared digest
    // must be lower-case too.
    if (!digest || *digest != entry.MD5) {
        platform::LogInfo("md5:" + digest.value_or("") + "__md5:" + entry.MD5);
        platform::LogInfo(entry.Name + " MD5校验失败");
        // A packaged file that was stored but does not match is the installation's fault.
        if (IsPackaged(entry.Name) && digest) mPackageDamaged = true;
        mPass.failed.push_back(entry);
    }
    // The entry reference must not be used from here on: FetchNext can start a retry pass that
    // replaces mPass.entries, or end the run.
    ++mPass.next;
    FetchNext();
}
