/*
 * Finds resources by Crc, opens the bundles that hold them and counts the references.
 * LoadAssetBundleConfig must fill the index table first; LoadResouceAssetBundle then looks an
 * entry up and opens its bundle and dependencies through LoadAssetBundle, and ReleaseAsset gives
 * references back through UnLoadAssetBundle. Opened bundles sit in a second table, keyed by the
 * CRC-32 of the bundle name, which reloading the index leaves alone. Items and records share the
 * AssetBundle object, so closing it through a record also shows in the items.
 */
#include "content/AssetBundleManager.h"

#include "content/AES.h"
#include "content/AssetBundleConfig.h"
#include "content/Crc32.h"
#include "content/FileTool.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/ui/UiAssets.h"
#include "shell/Config.h"

void ResouceItem::SetRefCount(int32_t value) {
    m_RefCount = value;
    if (value < 0) platform::LogError("refcount < 0" + std::to_string(value) + " ," + (m_Obj ? m_Obj->Name() : "name is null"));
}

AssetBundleManager& AssetBundleManager::GetInstance() {
    static AssetBundleManager instance;
    return instance;
}

const std::string& AssetBundleManager::BundleRoot() const {
    // The root is joined to file names without a separator, so it has to end with a slash.
    return mBundleRoot.empty() ? Config::PERSISTENT_ASSET_BUNDLE_ROOT : mBundleRoot;
}

bool AssetBundleManager::LoadAssetBundleConfig() { return LoadAssetBundleConfig(BundleRoot() + Config::ASSET_BUNDLE_CONFIG_FILE_NAME); }

bool AssetBundleManager::LoadAssetBundleConfig(const std::string& configPath) {
    // The old table goes before the file is read, so a failed load leaves no stale entries.
    // Pointers handed out by FindResourceItme end here too.
    m_ResouceItemDic.clear();
    mIndexOrder.clear();
    platform::ui::UiAssets::GetInstance().ContentChanged();
    auto text = platform::FileSystem::GetInstance().ReadFile(configPath);
    if (!text) {
        platform::LogError("资源索引不存在或无法读取:" + configPath);
        return false;
    }
    auto config = AssetBundleConfig::FromXml(*text, configPath);
    if (!config) {
        platform::LogError("资源索引无法解析:" + configPath);
        return false;
    }
    m_ResouceItemDic.reserve(config->ABList.size());
    mIndexOrder.reserve(config->ABList.size());
    for (ABBase& entry : config->ABList) {
        // Names are joined to the bundle directory: a downloaded index must not reach outside it.
        bool plain = FileTool::IsPlainFileName(entry.ABName);
        for (const std::string& dependency : entry.ABDependce) plain = plain && FileTool::IsPlainFileName(dependency);
        if (!plain) {
            platform::LogError("非法的ab包名，已忽略 资源名:" + entry.Path + " ab包名：" + entry.ABName);
            continue;
        }
        // The first entry with a given Crc wins; skipping later ones keeps mIndexOrder free of
        // duplicate keys.
        if (m_ResouceItemDic.contains(entry.Crc)) {
            platform::LogError("重复的Crc 资源名:" + entry.AssetName + " ab包名：" + entry.ABName);
            continue;
        }
        ResouceItem item;
        item.m_Crc = entry.Crc;
        item.m_Path = std::move(entry.Path);
        item.m_AssetName = std::move(entry.AssetName);
        item.m_ABName = std::move(entry.ABName);
        item.m_DependAssetBundle = std::move(entry.ABDependce);
        mIndexOrder.push_back(item.m_Crc);
        m_ResouceItemDic.emplace(item.m_Crc, std::move(item));
    }
    return true;
}

ResouceItem* AssetBundleManager::FindResourceItme(uint32_t crc) {
    auto it = m_ResouceItemDic.find(crc);
    return it == m_ResouceItemDic.end() ? nullptr : &it->second;
}

ResouceItem* AssetBundleManager::LoadResouceAssetBundle(uint32_t crc) {
    ResouceItem* item = FindResourceItme(crc);
    if (!item) {
        platform::LogError("LoadResourceAssetBundle error: can not find crc " + std::to_string(crc) + " in AssetBundleConfig");
        return nullptr;
    }
    // References are taken when the item's bundle has to be opened, not on every call: with it
    // open already, the counts stay as they are. The item is returned even if the open failed, so
    // a caller has to test BundleOpen.
    if (!item->BundleOpen()) {
        // An asset cached from a bundle since closed belongs to that bundle: load it anew.
        item->m_Obj.reset();
        item->m_AssetBundle = LoadAssetBundle(item->m_ABName);
        for (const std::string& dependency : item->m_DependAssetBundle) LoadAssetBundle(dependency);
    }
    return item;
}

std::shared_ptr<AssetBundle> AssetBundleManager::LoadAssetBundle(const std::string& name) {
    uint32_t key = Crc32::GetCrc32(name);
    auto it = m_AssetBundleItemDic.find(key);
    if (it != m_AssetBundleItemDic.end()) {
        // A failed open is not retried while its record exists.
        ++it->second.RefCount;
        return it->second.assetBundle;
    }
    std::shared_ptr<AssetBundle> bundle;
    std::string file = BundleRoot() + name;
    if (FileTool::IsPlainFileName(name)) {
        // Bytes the version check read are taken once, while the file is still the one it read.
        std::optional<platform::ByteBuffer> bytes;
        // Kept bytes are used only if the file's identity still matches; otherwise the file is
        // read from the disk. Either way the entry is erased below, as its buffer has been moved
        // out or is outdated.
        auto kept = mReadBytes.find(file);
        if (kept != mReadBytes.end() && platform::IdentifyFile(file) == kept->second.identity)
            bytes = AES::AESByteDecrypt(std::move(kept->second.bytes), file, Config::AB_KEY);
        else bytes = AES::AESFileByteDecrypt(file, Config::AB_KEY);
        if (kept != mReadBytes.end()) mReadBytes.erase(kept);
        std::string error;
        if (bytes) bundle = AssetBundle::Open(std::move(*bytes), error);
        if (bytes && !bundle) platform::LogError(error + ": " + file);
    }
    if (!bundle) {
        platform::LogError(" Load AssetBundle Error:" + file);
        mFailedBundles.push_back(name);
    }
    // The record is stored even with a null bundle, so later calls return null without touching
    // the disk, and the name enters mFailedBundles once.
    m_AssetBundleItemDic.emplace(key, AssetBundleItem{bundle, 1});
    return bundle;
}

void AssetBundleManager::UnLoadAssetBundle(const std::string& name) {
    auto it = m_AssetBundleItemDic.find(Crc32::GetCrc32(name));
    if (it == m_AssetBundleItemDic.end()) return;
    AssetBundleItem& record = it->second;
    --record.RefCount;
    // Two loads give a count of 2; the first unload leaves 1, the second reaches 0 and closes the
    // bundle for other holders of the object as well. The record of a failed open is kept whatever
    // its count, until Clear.
    if (record.RefCount < 1 && record.assetBundle) {
        record.assetBundle->Unload();
        record.Rest();
        m_AssetBundleItemDic.erase(it);
    }
}

void AssetBundleManager::ReleaseAsset(ResouceItem* item) {
    if (!item) return;
    for (const std::string& dependency : item->m_DependAssetBundle) UnLoadAssetBundle(dependency);
    UnLoadAssetBundle(item->m_ABName);
}

std::vector<std::string> AssetBundleManager::FieldOfBundleItems(const std::string& abName,
                                                                std::string ResouceItem::*field) const {
    std::vector<std::string> values;
    for (uint32_t crc : mIndexOrder) {
        // The lookup cannot throw, because mIndexOrder and the table are filled and cleared
        // together.
        const ResouceItem& item = m_ResouceItemDic.at(crc);
        if (item.m_ABName == abName) values.push_back(item.*field);
    }
    return values;
}

std::vector<std::string> AssetBundleManager::GetAssetBundleFileNameList(const std::string& abName) const {
    return FieldOfBundleItems(abName, &ResouceItem::m_AssetName);
}

std::vector<std::string> AssetBundleManager::GetAssetBundleFileFullPathList(const std::string& abName) const {
    return FieldOfBundleItems(abName, &ResouceItem::m_Path);
}

const AssetBundleItem* AssetBundleManager::FindAssetBundleItem(const std::string& name) const {
    auto it = m_AssetBundleItemDic.find(Crc32::GetCrc32(name));
    return it == m_AssetBundleItemDic.end() ? nullptr : &it->second;
}

void AssetBundleManager::KeepReadBytes(const std::string& path, platform::ByteBuffer bytes, platform::FileIdentity identity) {
    // The path is found again only if it is spelled as LoadAssetBundle builds it, root plus name.
    // A second call for the same path replaces the first.
    mReadBytes[path] = {std::move(bytes), identity};
}

void AssetBundleManager::Clear() {
    // Bundles are closed explicitly because outside holders may keep the objects alive. Bytes from
    // KeepReadBytes and the chosen bundle root survive this call.
    for (auto& [key, record] : m_AssetBundleItemDic)
        if (record.assetBundle) record.assetBundle->Unload();
    m_AssetBundleItemDic.clear();
    m_ResouceItemDic.clear();
    mIndexOrder.clear();
    mFailedBundles.clear();
}
