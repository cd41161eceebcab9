#pragma once
// How the UI toolkit gets its content (sprites named by templates, templates, animation
// descriptions) without knowing the game's resource loader: the game sets a loader at start-up.
// Tests and tools can use the loose-file loader over the authoring tree instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/LoadedAsset.h"

namespace platform::ui {

class Sprite;

class UiAssets {
public:
    // A decoded asset of the kind, or nullptr; the loader logs why.
    using Loader = std::function<std::shared_ptr<LoadedAsset>(AssetKind kind, const std::string& path)>;
    using TextLoader = std::function<std::string(const std::string& path)>;

    static UiAssets& GetInstance();
    void SetLoader(Loader loader, TextLoader textLoader);
    // Reads resource paths as files under root and decodes them with the registered decoders,
    // each path once (a missing file is remembered as missing).
    void UseLooseFiles(const std::string& root);

    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    std::shared_ptr<LoadedAsset> Load(AssetKind kind, const std::string& path);
    std::string LoadText(const std::string& path);

    // Counts the changes of what the loader can find (a new bundle index, another content root):
    // a cache that remembered a missing asset looks it up again after a change.
    uint64_t ContentGeneration() const { return mContentGeneration; }
    void ContentChanged() { ++mContentGeneration; }

private:
    UiAssets() = default;
    uint64_t mContentGeneration = 0;
    Loader mLoader;
    TextLoader mTextLoader;
};

// Registers the decoders of the toolkit's asset kinds (templates, sprites) with AssetDecoders.
void RegisterUiDecoders();

}  // namespace platform::ui
