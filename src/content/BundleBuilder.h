#pragma once
// Turns the authoring tree into packaged content: every bundle enciphered, the index
// AssetBundleConfig.xml and the version file Version.xml. The same input gives the same bytes.
// The cipher settings and the content-server address come from Config (the deployment settings).
#include <cstdint>
#include <string>
#include <vector>

#include "content/BundleMap.h"

struct BundleBuildOptions {
    std::string assetsDir;     // holds Assets/...
    std::string outDir;        // the AssetBundles directory to fill
    std::string contentVersion;
};

struct BuiltBundle {
    std::string name;
    size_t assets = 0;
    uint64_t bytes = 0;        // size of the enciphered file
    std::string md5;
};

struct BundleBuildResult {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<BuiltBundle> bundles;
    size_t assets = 0;
    uint64_t bytes = 0;
};

class BundleBuilder {
public:
    // Checks the whole tree first (a file in no bundle, a named file missing, two paths with one
    // key, two assets of one name in a bundle, unreadable files) and writes nothing when any fails.
    static BundleBuildResult Build(const BundleMap& map, const BundleBuildOptions& options);
};
