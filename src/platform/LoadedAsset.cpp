/*
 * Sorts assets into kinds by the ending of their file name and turns their bytes into objects
 * through one decoder per kind. Register fills the slot that Decode later looks up, and Decode
 * puts the name on the object that comes back.
 */
#include "platform/LoadedAsset.h"

namespace platform {

namespace {
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

AssetKind AssetKindForName(std::string_view name) {
    if (EndsWith(name, ".prefab")) return AssetKind::DialogTemplate;
    if (EndsWith(name, ".png")) return AssetKind::Sprite;
    if (EndsWith(name, ".mp3") || EndsWith(name, ".ogg") || EndsWith(name, ".wav")) return AssetKind::AudioClip;
    return AssetKind::Text;
}

AssetDecoders& AssetDecoders::GetInstance() {
    static AssetDecoders instance;
    return instance;
}

void AssetDecoders::Register(AssetKind kind, AssetDecoder decoder) { mDecoders[static_cast<int>(kind)] = std::move(decoder); }

std::unique_ptr<LoadedAsset> AssetDecoders::Decode(AssetKind kind, const std::string& name, std::string_view bytes) const {
    // The kind's number is the index, so mDecoders needs a slot for each enumerator: Any is 0 and
    // Text is 4.
    const AssetDecoder& decoder = mDecoders[static_cast<int>(kind)];
    if (!decoder) return nullptr;
    std::unique_ptr<LoadedAsset> asset = decoder(name, bytes);
    if (asset) asset->SetName(name);
    return asset;
}

}  // namespace platform
