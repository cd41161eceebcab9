#pragma once
// The decoded form of a content asset. The resource loader keeps the bundle's bytes and asks the
// decoder registered for the asset's kind to build the object once; the object is then cached.
// Kinds that need the platform (images, sounds, templates) register their decoders at start-up.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class AssetKind { Any, DialogTemplate, Sprite, AudioClip, Text };

class LoadedAsset {
public:
    virtual ~LoadedAsset() = default;
    virtual AssetKind Kind() const = 0;
    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

private:
    std::string mName;
};

using AssetDecoder = std::function<std::unique_ptr<LoadedAsset>(const std::string& name, std::string_view bytes)>;

// The kind an asset has by its file name: ".prefab" templates, ".png" sprites, ".mp3", ".ogg" and
// ".wav" audio clips, everything else text.
AssetKind AssetKindForName(std::string_view name);

class AssetDecoders {
public:
    static AssetDecoders& GetInstance();
    void Register(AssetKind kind, AssetDecoder decoder);
    // Builds the asset, or nullptr when no decoder is registered or the bytes do not decode.
    std::unique_ptr<LoadedAsset> Decode(AssetKind kind, const std::string& name, std::string_view bytes) const;

private:
    AssetDecoders() = default;
    AssetDecoder mDecoders[5];
};

}  // namespace platform
