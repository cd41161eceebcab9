/*
 * Passes requests for UI content to two replaceable callbacks, one for decoded assets and one for
 * text. Whoever sets up the program installs them through SetLoader or UseLooseFiles, and until
 * then the load calls return null or an empty string. An exception from a callback is logged and
 * becomes that same empty result, so callers have one failure case to handle. RegisterUiDecoders
 * has to run before loose files of those kinds are requested, because the loose-file loader
 * decodes through AssetDecoders.
 */
#include "platform/ui/UiAssets.h"

#include <map>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiTemplate.h"

namespace platform::ui {

UiAssets& UiAssets::GetInstance() {
    static UiAssets instance;
    return instance;
}

void UiAssets::SetLoader(Loader loader, TextLoader textLoader) {
    mLoader = std::move(loader);
    mTextLoader = std::move(textLoader);
}

void UiAssets::UseLooseFiles(const std::string& root) {
    // Held by shared_ptr so that copies of the loader function share one map; another call to
    // UseLooseFiles starts with an empty one. A decoder that throws leaves no entry, so that path
    // is tried again next time.
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<LoadedAsset>>>();
    mLoader = [root, cache](AssetKind kind, const std::string& path) -> std::shared_ptr<LoadedAsset> {
        auto it = cache->find(path);
        if (it != cache->end()) return it->second;
        std::shared_ptr<LoadedAsset> asset;
        if (auto bytes = FileSystem::GetInstance().ReadFile(root + "/" + path))
            asset = AssetDecoders::GetInstance().Decode(kind, path, *bytes);
        else LogWarning("no file for resource " + path);
        (*cache)[path] = asset;
        return asset;
    };
    mTextLoader = [root](const std::string& path) {
        auto bytes = FileSystem::GetInstance().ReadFile(root + "/" + path);
        return bytes ? *bytes : std::string();
    };
}

std::shared_ptr<LoadedAsset> UiAssets::Load(AssetKind kind, const std::string& path) {
    if (!mLoader || path.empty()) return nullptr;
    try {
        return mLoader(kind, path);
    } catch (const std::exception& e) {
        LogError("loading " + path + " failed: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Sprite> UiAssets::LoadSprite(const std::string& path) {
    // The cast gives null when the loader returned an asset of another type.
    return std::dynamic_pointer_cast<Sprite>(Load(AssetKind::Sprite, path));
}

std::string UiAssets::LoadText(const std::string& path) {
    if (!mTextLoader || path.empty()) return {};
    try {
        return mTextLoader(path);
    } catch (const std::exception& e) {
        LogError("loading " + path + " failed: " + e.what());
        return {};
    }
}

void RegisterUiDecoders() {
    auto& decoders = AssetDecoders::GetInstance();
    decoders.Register(AssetKind::Sprite, [](const std::string& name, std::string_view bytes) -> std::unique_ptr<LoadedAsset> {
        return Sprite::Defer(name, bytes);
    });
    decoders.Register(AssetKind::DialogTemplate,
                      [](const std::string& name, std::string_view bytes) -> std::unique_ptr<LoadedAsset> {
                          return UiTemplate::Parse(name, bytes);
                      });
}

}  // namespace platform::ui
