#pragma once
// The one way content is loaded: by resource path ("Assets/UI/Prefab/GameDialog.prefab").
// Normally from the asset bundles; with a development root set, straight from the authoring
// tree (assets/), which the content checker and tests use.
#include <string>

class ResourceManager {
public:
    static ResourceManager& GetInstance();

    void Init() {}
    void ClearCache() {}

    // The text of the text asset at path, or the empty string when it cannot be loaded.
    std::string LoadResourceEditText(const std::string& path);

    // Loose-file mode: resource paths are read as files under dir; empty switches it off.
    void SetDevelopmentRoot(const std::string& dir) { mDevelopmentRoot = dir; }
    const std::string& DevelopmentRoot() const { return mDevelopmentRoot; }

private:
    ResourceManager() = default;
    std::string mDevelopmentRoot;
};
