#pragma once
// The one way content is loaded: by resource path ("Assets/UI/Prefab/GameDialog.prefab").
// Normally from the asset bundles through the index (AssetBundleManager); with a development root
// set, straight from the authoring tree (assets/), which the content checker and tests use.
//
// Kinds: T = platform::LoadedAsset loads the generic kind and returns whatever the asset is; any
// other T (TextAsset, or a class of the UI or audio code deriving from LoadedAsset) gets the asset
// only when it is of that class, else none. An asset is decoded once, by the decoder registered
// for the kind its file name gives (platform::AssetKindForName), and then served from the cache.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "content/AssetBundleManager.h"
#include "content/Crc32.h"
#include "platform/LoadedAsset.h"

class ResourceManager {
public:
    static ResourceManager& GetInstance();

    // Nothing to prepare or drop: the index and the bundles hold all state.
    void Init() {}
    void ClearCache() {}

    template <typename T>
    std::shared_ptr<T> LoadResource(const std::string& path) {
        static_assert(std::is_base_of_v<platform::LoadedAsset, T>, "assets derive from platform::LoadedAsset");
        std::shared_ptr<platform::LoadedAsset> asset = LoadAsset(path);
        if constexpr (std::is_same_v<T, platform::LoadedAsset>) {
            return asset;
        } else {
            return std::dynamic_pointer_cast<T>(asset);
        }
    }

    // The text of the text asset at path, or the empty string when it cannot be loaded.
    std::string LoadResourceEditText(const std::string& path);

    // Loads the asset and drops the result: its bundle is opened and the asset cached.
    void PreloadRes(const std::string& path);

    // Loose-file mode: resource paths are read as files under dir; empty switches it off. Every
    // call empties the loose-file cache, so a test that rewrites files sets the root again.
    void SetDevelopmentRoot(const std::string& dir);
    // The authoring tree (--assets-dir) is the root for the whole run: later SetDevelopmentRoot
    // calls (the loading screen's own files, then the bundles) keep it.
    void UseAuthoringTree(const std::string& dir);
    const std::string& DevelopmentRoot() const { return mDevelopmentRoot; }
    // Loose-file mode: reads the file at path anew. A file that decodes replaces the cached one
    // (true); one that does not leaves the last good asset in the cache (false, logged).
    bool ReloadLooseFile(const std::string& path);

    // The asset of any kind at path, cached; none when it cannot be loaded (logged).
    std::shared_ptr<platform::LoadedAsset> LoadAsset(const std::string& path) {
        if (path.empty()) return nullptr;
        if (!mDevelopmentRoot.empty()) return LoadLooseFile(path);
        // The steady state of a cached asset: one hash, one lookup, no allocation.
        ResouceItem* item = AssetBundleManager::GetInstance().FindResourceItme(Crc32::GetCrc32(path));
        if (item && item->m_Obj && item->BundleOpen()) return item->m_Obj;
        return LoadFromBundle(path);
    }

private:
    ResourceManager();
    std::shared_ptr<platform::LoadedAsset> LoadFromBundle(const std::string& path);
    std::shared_ptr<platform::LoadedAsset> LoadLooseFile(const std::string& path);
    std::shared_ptr<platform::LoadedAsset> ReadLooseFile(const std::string& path);

    std::string mDevelopmentRoot;
    std::string mAuthoringTree;
    std::unordered_map<std::string, std::shared_ptr<platform::LoadedAsset>> mLooseCache;
};
