#pragma once
// The asset-bundle index (AssetBundleConfig.xml): for every resource path, its key, the bundle
// file that holds it, its asset name in that bundle and the bundles it needs opened first.
//
//   <AssetBundleConfig Version="1.0.0">
//     <ABList Path="Assets/UI/Prefab/GameDialog.prefab" Crc="2999844297" ABName="ui_" AssetName="GameDialog.prefab">
//       <ABDependce>image_</ABDependce>
//     </ABList>
//   </AssetBundleConfig>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ABBase {
    std::string Path;
    uint32_t Crc = 0;
    std::string ABName;
    std::string AssetName;
    std::vector<std::string> ABDependce;
};

struct AssetBundleConfig {
    std::string Version;
    std::vector<ABBase> ABList;

    // Nullopt (and a warning naming source) for text that is no index.
    static std::optional<AssetBundleConfig> FromXml(std::string_view text, const std::string& source);
    std::string ToXml() const;
};
