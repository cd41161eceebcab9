/*
 * Opens deciphered bytes as an archive and hands out its entries as decoded assets. Once Unload
 * has dropped the archive, the lookups still work and answer as if the bundle were empty.
 */
#include "content/AssetBundle.h"

#include "platform/Log.h"

std::shared_ptr<AssetBundle> AssetBundle::Open(platform::ByteBuffer bytes, std::string& error) {
    auto archive = platform::ZipArchive::Open(std::move(bytes), error);
    if (!archive) return nullptr;
    auto bundle = std::make_shared<AssetBundle>();
    bundle->mArchive = std::move(archive);
    return bundle;
}

bool AssetBundle::Contains(const std::string& assetName) const { return mArchive && mArchive->Contains(assetName); }

std::shared_ptr<platform::LoadedAsset> AssetBundle::LoadAsset(const std::string& assetName) {
    // A missing name is answered quietly, while an entry that exists but cannot be read is logged,
    // so the log tells the two apart.
    if (!mArchive || !mArchive->Contains(assetName)) return nullptr;
    std::string error;
    auto bytes = mArchive->Read(assetName, error);
    if (!bytes) {
        platform::LogError("cannot read asset " + assetName + ": " + error);
        return nullptr;
    }
    return platform::AssetDecoders::GetInstance().Decode(platform::AssetKindForName(assetName), assetName, *bytes);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const { return mArchive ? mArchive->Names() : std::vector<std::string>{}; }

void AssetBundle::Unload() { mArchive.reset(); }
