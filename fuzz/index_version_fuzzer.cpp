// The bundle index (AssetBundleConfig.xml) and the version file (Version.xml), as the version
// check reads them from the disk or the content server. What reads is written back and must read
// again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "content/AssetBundleConfig.h"
#include "content/VersionInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzsupport::Text(data, size);
    if (auto index = AssetBundleConfig::FromXml(text, "fuzz")) {
        if (!AssetBundleConfig::FromXml(index->ToXml(), "fuzz again")) std::abort();
    }
    if (auto version = VersionInfo::FromXml(text, "fuzz")) {
        if (!VersionInfo::FromXml(version->ToXml(), "fuzz again")) std::abort();
    }
    return 0;
}
