/*
 * Packs the files under an assets directory into enciphered bundles and writes them with an index
 * and a version file. Build first checks the settings, the bundle map and the names, gathering
 * errors instead of stopping at the first, and then builds the bundles in memory; it returns after
 * either stage if anything failed. The list of accepted files, sorted by path, feeds both the
 * archives and the index, while the finished bytes feed the digests and sizes in the version file.
 * Writing to the output directory comes last.
 */
#include "content/BundleBuilder.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "content/AES.h"
#include "content/AssetBundleConfig.h"
#include "content/Crc32.h"
#include "content/FileTool.h"
#include "content/MD5Manager.h"
#include "content/VersionInfo.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/LoadedAsset.h"
#include "platform/ZipArchive.h"
#include "shell/Config.h"

namespace {
struct SourceFile {
    std::string path;       // resource path
    std::string assetName;  // file name
    std::string bundle;
};

// Every file below dir (dot-files skipped), as resource paths, in byte order.
void Walk(const std::string& root, const std::string& relative, std::vector<std::string>& out) {
    auto& fileSystem = platform::FileSystem::GetInstance();
    for (const std::string& name : fileSystem.ListDirectory(root + "/" + relative)) {
        if (name.empty() || name[0] == '.') continue;
        // The walk starts with relative as "Assets", so results have the form "Assets/UI/x.png",
        // with the root left out.
        std::string child = relative + "/" + name;
        if (fileSystem.IsDirectory(root + "/" + child)) Walk(root, child, out);
        else out.push_back(child);
    }
}

// "Assets/UI/Prefab/GameDialog.prefab" gives "GameDialog.prefab"; a path with no slash is returned
// whole.
std::string FileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

platform::ZipWriter::Method MethodFor(const std::string& assetName) {
    // Images and sounds are compressed already; storing them lets them load without inflating.
    platform::AssetKind kind = platform::AssetKindForName(assetName);
    return kind == platform::AssetKind::Sprite || kind == platform::AssetKind::AudioClip ? platform::ZipWriter::Method::Store
                                                                                       : platform::ZipWriter::Method::Deflate;
}
}  // namespace

BundleBuildResult BundleBuilder::Build(const BundleMap& map, const BundleBuildOptions& options) {
    BundleBuildResult result;
    auto& errors = result.errors;
    auto& fileSystem = platform::FileSystem::GetInstance();

    if (Config::AB_KEY.empty()) errors.push_back("the setting AB_KEY is empty");
    // The game refuses a version file it cannot order, and then cannot start.
    if (!VersionInfo::IsDottedNumbers(options.contentVersion))
        errors.push_back("the content version \"" + options.contentVersion + "\" is not dotted decimal numbers (such as 1.2.3)");
    auto salt = platform::Base64Decode(Config::AB_SALT);
    // The size is checked here because Parameters in AES.cpp takes a salt of any length.
    if (!salt || salt->size() != 16) errors.push_back("the setting AB_SALT is not 16 bytes of Base64");
    auto iv = platform::Base64Decode(Config::AB_IV);
    if (!iv || iv->size() != 16) errors.push_back("the setting AB_IV is not 16 bytes of Base64");

    std::vector<std::string> paths;
    if (fileSystem.IsDirectory(options.assetsDir + "/Assets")) Walk(options.assetsDir, "Assets", paths);
    // The binary_search below needs sorted paths, and the walk alone does not ensure that: with
    // directory "a" listed before "a.png" it yields "Assets/a/x.png" first, though '.' sorts
    // before '/'. The same order carries over to files, the archives and the index.
    std::sort(paths.begin(), paths.end());

    for (const BundleRule& rule : map.Rules()) {
        // A wildcard rule may match nothing, but a rule that names one exact path has to find it.
        if (!rule.HasWildcard() && !std::binary_search(paths.begin(), paths.end(), rule.pattern))
            errors.push_back("bundle map line " + std::to_string(rule.line) + ": " + rule.pattern + " is listed but missing");
    }

    std::vector<SourceFile> files;
    std::unordered_map<uint32_t, std::string> byCrc;
    std::map<std::string, std::map<std::string, std::string>> namesByBundle;  // bundle -> asset name -> path
    for (const std::string& path : paths) {
        auto bundle = map.BundleFor(path);
        if (!bundle) {
            errors.push_back(path + " is in no bundle: add a rule for it to the bundle map");
            continue;
        }
        if (!FileTool::IsBundleFileName(*bundle)) {
            errors.push_back(path + ": bundle name \"" + *bundle + "\" is no plain file name, names the index or the version file or ends in .tmp");
            continue;
        }
        uint32_t crc = Crc32::GetCrc32(path);
        // On a clash emplace leaves the existing entry alone, so seen points at the earlier path
        // for the message. The loader keys its table by this number and would skip the second
        // file.
        auto [seen, added] = byCrc.emplace(crc, path);
        if (!added) {
            errors.push_back(path + " and " + seen->second + " have the same Crc " + std::to_string(crc) + ": rename one");
            continue;
        }
        std::string assetName = FileName(path);
        // An archive entry is named by its file name alone, so "Assets/a/icon.png" and
        // "Assets/b/icon.png" cannot share a bundle, though they can sit in different ones.
        auto [other, fresh] = namesByBundle[*bundle].emplace(assetName, path);
        if (!fresh) {
            errors.push_back(path + " and " + other->second + " are both named " + assetName + " in bundle " + *bundle +
                             ": rename one or map them to different bundles");
            continue;
        }
        files.push_back({path, assetName, *bundle});
    }
    // The loader keys opened bundles by the CRC-32 of their names as well.
    std::unordered_map<uint32_t, std::string> bundleByCrc;
    for (const auto& [bundle, names] : namesByBundle) {
        uint32_t crc = Crc32::GetCrc32(bundle);
        auto [seen, added] = bundleByCrc.emplace(crc, bundle);
        if (!added)
            errors.push_back("bundles " + seen->second + " and " + bundle + " have the same Crc " + std::to_string(crc) +
                             ": the loader could not tell them apart; rename one");
    }
    // The loader opens dependencies as bundle files of their own, so each one named must be a
    // bundle that this build produces.
    for (const auto& [bundle, names] : namesByBundle) {
        for (const std::string& dependency : map.DependenciesOf(bundle))
            if (!namesByBundle.contains(dependency))
                errors.push_back("bundle " + bundle + " depends on " + dependency + ", which holds no asset");
    }
    if (!errors.empty()) return result;

    // Build every bundle in memory first: nothing is written unless all of them succeed.
    std::map<std::string, std::string> bundleBytes;
    for (const auto& [bundle, names] : namesByBundle) {
        platform::ZipWriter writer;
        std::string error;
        for (const SourceFile& file : files) {
            // Each bundle scans the whole list and takes its own files, which keeps its entries in
            // path order.
            if (file.bundle != bundle) continue;
            auto bytes = fileSystem.ReadFile(options.assetsDir + "/" + file.path);
            if (!bytes) {
                errors.push_back("cannot read " + file.path);
                continue;
            }
            if (!writer.Add(file.assetName, std::move(*bytes), MethodFor(file.assetName), error))
                errors.push_back("bundle " + bundle + ": " + error);
            ++result.assets;
        }
        auto archive = writer.Finish(error);
        if (!archive) {
            errors.push_back("bundle " + bundle + ": " + error);
            continue;
        }
        auto cipher = AES::AESEncrypt(*archive, Config::AB_KEY, error);
        if (!cipher) {
            errors.push_back("bundle " + bundle + ": " + error);
            continue;
        }
        bundleBytes[bundle] = std::string(AES::AESHead) + *cipher;
    }
    if (!errors.empty()) return result;

    AssetBundleConfig config;
    config.Version = options.contentVersion;
    // The Crc is computed as in the clash check above. Each entry repeats the dependencies of its
    // bundle, since the loader reads them per resource.
    for (const SourceFile& file : files)
        config.ABList.push_back({file.path, Crc32::GetCrc32(file.path), file.bundle, file.assetName, map.DependenciesOf(file.bundle)});

    VersionInfo version;
    version.Enable = true;
    version.Version = options.contentVersion;
    version.HotFixUrl = WithoutTrailingSlashes(Config::CONTENT_SERVER_URL);
    for (const auto& [bundle, bytes] : bundleBytes) {
        // The digest covers the header and the cipher text, exactly the bytes written to disk, so
        // a file can be compared with it without deciphering.
        platform::Md5Digest digest = platform::Md5(bytes);
        std::string md5 = MD5Manager::FormatMD5({reinterpret_cast<const char*>(digest.data()), digest.size()});
        version.Patches.push_back({bundle, md5, static_cast<float>(bytes.size())});
        // Every key of bundleBytes came from namesByBundle, so the lookup by [] finds an entry and
        // adds none.
        result.bundles.push_back({bundle, namesByBundle[bundle].size(), bytes.size(), md5});
        result.bytes += bytes.size();
    }

    if (!fileSystem.CreateDirectories(options.outDir)) {
        errors.push_back("cannot create " + options.outDir);
        return result;
    }
    // Bundles the last run wrote and this one does not are removed, so the directory holds
    // exactly what the new version file lists.
    std::string versionPath = options.outDir + "/" + Config::VERSION_INFO_FILE_NAME;
    // The old version file must be read before it is overwritten below. Its names are joined to
    // outDir for deletion, hence the plain-name test; without a readable old file nothing is
    // removed.
    if (auto oldText = fileSystem.ReadFile(versionPath)) {
        if (auto old = VersionInfo::FromXml(*oldText, versionPath)) {
            for (const Patch& patch : old->Patches)
                if (FileTool::IsPlainFileName(patch.Name) && !bundleBytes.contains(patch.Name))
                    fileSystem.Remove(options.outDir + "/" + patch.Name);
        }
    }
    for (const auto& [bundle, bytes] : bundleBytes) {
        if (!fileSystem.WriteFileAtomic(options.outDir + "/" + bundle, bytes)) errors.push_back("cannot write bundle " + bundle);
    }
    // The version file is written last, after the bundles and the index: the || skips it when the
    // index cannot be written, so a new version file does not appear beside an index that failed.
    if (!fileSystem.WriteFileAtomic(options.outDir + "/" + Config::ASSET_BUNDLE_CONFIG_FILE_NAME, config.ToXml()) ||
        !fileSystem.WriteFileAtomic(versionPath, version.ToXml()))
        errors.push_back("cannot write the index or the version file into " + options.outDir);
    // The flag is assigned just here; the earlier returns leave it as constructed.
    result.ok = errors.empty();
    return result;
}
