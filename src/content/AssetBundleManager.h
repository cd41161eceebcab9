#pragma once
// The asset-bundle index and the opened bundles. The index (AssetBundleConfig.xml in the writable
// bundle directory) is read into a table keyed by the stored Crc of each resource path; bundles
// are deciphered and opened on first need and counted by reference.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetBundle.h"
#include "platform/ByteBuffer.h"
#include "platform/LoadedAsset.h"

// One index entry at run time; the loaded asset is cached here.
class ResouceItem {
public:
    uint32_t m_Crc = 0;
    std::string m_Path;
    std::string m_AssetName;
    std::string m_ABName;
    std::vector<std::string> m_DependAssetBundle;
    std::shared_ptr<AssetBundle> m_AssetBundle;
    std::shared_ptr<platform::LoadedAsset> m_Obj;
    int32_t m_Guid = 0;
    float m_LastUseTime = 0;
    int32_t m_RefCount = 0;
    bool m_Clear = true;

    int32_t RefCount() const { return m_RefCount; }
    void SetRefCount(int32_t value);

    // Once the bundle is closed, its handle and the cached asset count as none.
    bool BundleOpen() const { return m_AssetBundle && m_AssetBundle->IsOpen(); }
    const platform::LoadedAsset* CachedAsset() const { return BundleOpen() ? m_Obj.get() : nullptr; }
};

struct AssetBundleItem {
    std::shared_ptr<AssetBundle> assetBundle;
    int32_t RefCount = 0;
    void Rest() {
        assetBundle.reset();
        RefCount = 0;
    }
};

class AssetBundleManager {
public:
    static AssetBundleManager& GetInstance();

    // Reads the index from the writable bundle directory, replacing the table. A missing or
    // unreadable index is logged as an error and leaves the table empty; false then.
    bool LoadAssetBundleConfig();
    // Same, from the given file (tools and tests).
    bool LoadAssetBundleConfig(const std::string& configPath);

    ResouceItem* LoadResouceAssetBundle(uint32_t crc);
    std::shared_ptr<AssetBundle> LoadAssetBundle(const std::string& name);
    void UnLoadAssetBundle(const std::string& name);
    void ReleaseAsset(ResouceItem* item);
    ResouceItem* FindResourceItme(uint32_t crc);

    std::vector<std::string> GetAssetBundleFileNameList(const std::string& abName) const;
    std::vector<std::string> GetAssetBundleFileFullPathList(const std::string& abName) const;

    // The opened-bundle record of a name, or nullptr (tests and the automation state).
    const AssetBundleItem* FindAssetBundleItem(const std::string& name) const;
    size_t ResourceCount() const { return m_ResouceItemDic.size(); }
    // Where bundle files are opened from; defaults to the writable bundle directory.
    void SetBundleRoot(const std::string& root) { mBundleRoot = root; }
    const std::string& BundleRoot() const;

    // The bundles that could not be opened since the last Clear, in the order tried.
    const std::vector<std::string>& FailedBundles() const { return mFailedBundles; }

    // Closes every bundle and empties both tables (a failed open is tried again afterwards).
    void Clear();

    // A bundle file's bytes read (and checked) already by the version check: the first open of
    // that file takes them instead of reading it again, if the file has not changed since.
    void KeepReadBytes(const std::string& path, platform::ByteBuffer bytes, platform::FileIdentity identity);
    // Drops the bytes no open took (the start-up is over).
    void DropReadBytes() { mReadBytes.clear(); }

private:
    AssetBundleManager() = default;
    // The given field of every index entry in the bundle, in index order.
    std::vector<std::string> FieldOfBundleItems(const std::string& abName, std::string ResouceItem::*field) const;

    std::unordered_map<uint32_t, ResouceItem> m_ResouceItemDic;
    std::vector<uint32_t> mIndexOrder;  // keys in index order, for the lists by bundle
    std::unordered_map<uint32_t, AssetBundleItem> m_AssetBundleItemDic;
    std::string mBundleRoot;
    std::vector<std::string> mFailedBundles;
    struct ReadBytes {
        platform::ByteBuffer bytes;
        platform::FileIdentity identity;
    };
    std::unordered_map<std::string, ReadBytes> mReadBytes;  // by file path
};
