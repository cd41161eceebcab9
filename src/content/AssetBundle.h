#pragma once
// One opened bundle: the deciphered container (a zip archive of named assets). Assets built from
// it belong to whoever holds them; closing drops the archive, and handles that others still hold
// then count as closed.
#include <memory>
#include <string>
#include <vector>

#include "platform/LoadedAsset.h"
#include "platform/ZipArchive.h"

class AssetBundle {
public:
    // Nullptr (and the cause in error) when the bytes are no container.
    static std::shared_ptr<AssetBundle> Open(platform::ByteBuffer bytes, std::string& error);

    bool IsOpen() const { return mArchive != nullptr; }
    bool Contains(const std::string& assetName) const;
    // The asset of that name built by the decoder of its kind (by file name), or nullptr when the
    // bundle has no such asset or it does not decode. Each call builds a new object.
    std::shared_ptr<platform::LoadedAsset> LoadAsset(const std::string& assetName);
    std::vector<std::string> GetAllAssetNames() const;
    void Unload();

private:
    std::unique_ptr<platform::ZipArchive> mArchive;
};
