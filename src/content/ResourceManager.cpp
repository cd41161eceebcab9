/*
 * Resolves a resource path to a decoded asset, either through the bundle index or, with a
 * development root set, from a loose file. LoadAsset picks the way: LoadFromBundle keeps the asset
 * in its index item, LoadLooseFile in mLooseCache. Both ways share the decoders, of which the
 * constructor registers the one for text.
 */
#include "content/ResourceManager.h"

#include "content/TextAsset.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/ui/UiAssets.h"

ResourceManager& ResourceManager::GetInstance() {
    static ResourceManager instance;
    return instance;
}

// Runs on the first GetInstance call, so text can be decoded by this decoder only after that.
ResourceManager::ResourceManager() {
    // Text is the content layer's own kind; the other kinds are registered by their owners.
    platform::AssetDecoders::GetInstance().Register(
        platform::AssetKind::Text,
        [](const std::string&, std::string_view bytes) -> std::unique_ptr<platform::LoadedAsset> {
            return std::make_unique<TextAsset>(std::string(bytes));
        });
}

std::shared_ptr<platform::LoadedAsset> ResourceManager::LoadFromBundle(const std::string& path) {
    ResouceItem* item = AssetBundleManager::GetInstance().LoadResouceAssetBundle(Crc32::GetCrc32(path));
    if (!item || !item->BundleOpen()) {
        platform::LogError("resouceItem is null:" + path);
        return nullptr;
    }
    // The asset may already be there, as LoadAsset also comes here when the item has one but its
    // bundle was not open.
    if (item->m_Obj) return item->m_Obj;
    // An asset the bundle lacks, or that does not decode, is cached as none and tried again later.
    item->m_Obj = item->m_AssetBundle->LoadAsset(item->m_AssetName);
    return item->m_Obj;
}

namespace {
// Loose files are read below the development root only: no absolute path, no ".." segment.
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Whole segments are compared: "UI/../x" is refused, while "UI/..x" passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

// Failures are not cached, so a file that was missing is looked for again on the next call.
std::shared_ptr<platform::LoadedAsset> ResourceManager::LoadLooseFile(const std::string& path) {
    auto cached = mLooseCache.find(path);
    if (cached != mLooseCache.end()) return cached->second;
    std::shared_ptr<platform::LoadedAsset> asset = ReadLooseFile(path);
    if (asset) mLooseCache.emplace(path, asset);
    return asset;
}

bool ResourceManager::ReloadLooseFile(const std::string& path) {
    if (mDevelopmentRoot.empty()) return false;
    std::shared_ptr<platform::LoadedAsset> asset = ReadLooseFile(path);
    if (!asset) return false;
    // Holders of the old asset keep it through their shared_ptr; only later loads get the new one.
    mLooseCache[path] = std::move(asset);
    platform::ui::UiAssets::GetInstance().ContentChanged();
    return true;
}

std::shared_ptr<platform::LoadedAsset> ResourceManager::ReadLooseFile(const std::string& path) {
    if (!IsSafeRelativePath(path)) {
        platform::LogError("resouceItem is null:" + path);
        return nullptr;
    }
    auto bytes = platform::FileSystem::GetInstance().ReadFile(mDevelopmentRoot + "/" + path);
    if (!bytes) {
        platform::LogError("resouceItem is null:" + path);
        return nullptr;
    }
    // The decoder is chosen by the file name alone, without its directories.
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return platform::AssetDecoders::GetInstance().Decode(platform::AssetKindForName(name), name, *bytes);
}

std::string ResourceManager::LoadResourceEditText(const std::string& path) {
    std::shared_ptr<TextAsset> asset = LoadResource<TextAsset>(path);
    if (!asset) {
        platform::LogWarning("加载文本失败:" + path);
        return "";
    }
    return asset->Text();
}

void ResourceManager::PreloadRes(const std::string& path) { LoadAsset(path); }

// The tree is stored first because SetDevelopmentRoot reads it; an empty dir lifts the pin again.
void ResourceManager::UseAuthoringTree(const std::string& dir) {
    mAuthoringTree = dir;
    SetDevelopmentRoot(dir);
}

// After UseAuthoringTree("assets"), a call with "" still leaves the root at "assets". The cache
// must be emptied because its keys are relative paths, which would otherwise return assets of the
// former root.
void ResourceManager::SetDevelopmentRoot(const std::string& dir) {
    mDevelopmentRoot = mAuthoringTree.empty() ? dir : mAuthoringTree;
    mLooseCache.clear();
    platform::ui::UiAssets::GetInstance().ContentChanged();
}
