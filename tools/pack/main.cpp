// tapmarch-pack: packs the authoring tree into enciphered bundles, the index and the version file.
//
//   tapmarch-pack --assets DIR --map FILE --settings FILE --out DIR [--content-version V]
//
// The cipher key, salt and IV and the content-server address are read from the settings file
// (each overridable by TAPMARCH_<KEY>), the same file the game reads beside its assets.
#include <cstdio>
#include <iostream>
#include <string>

#include "content/BundleBuilder.h"
#include "content/BundleMap.h"
#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "shell/Config.h"

namespace {
// Returns 2 so that main can return the call directly; a bad command line thus differs from a
// failed run, which exits with 1.
int Usage(const std::string& problem) {
    std::cerr << "tapmarch-pack: " << problem << "\n"
              << "usage: tapmarch-pack --assets DIR --map FILE --settings FILE --out DIR [--content-version V]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // The four required options start empty, which the check after the loop reads as missing. The
    // version starts from Config::VERSION, so its option can be left out.
    std::string assets, mapFile, settingsFile, out, version = Config::VERSION;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Picks the variable that the next argument fills, or null for an unknown option. A
        // repeated option overwrites its earlier value.
        std::string* target = arg == "--assets" ? &assets : arg == "--map" ? &mapFile : arg == "--settings" ? &settingsFile
                            : arg == "--out" ? &out : arg == "--content-version" ? &version : nullptr;
        if (!target) return Usage("unknown option " + arg);
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        *target = argv[++i];
    }
    if (assets.empty() || mapFile.empty() || settingsFile.empty() || out.empty()) return Usage("missing option");

    auto& fileSystem = platform::FileSystem::GetInstance();
    if (!fileSystem.Exists(settingsFile)) {
        std::cerr << "tapmarch-pack: settings file " << settingsFile << " not found\n";
        return 1;
    }
    platform::DeploymentSettings settings;
    if (!settings.LoadFile(settingsFile)) return 1;
    // Both paths are the output directory. Setup takes the loaded settings, so it has to follow
    // LoadFile and come before the build.
    platform::AppPaths paths{out, out};
    Config::Setup(paths, settings);

    auto mapText = fileSystem.ReadFile(mapFile);
    if (!mapText) {
        std::cerr << "tapmarch-pack: cannot read the bundle map " << mapFile << "\n";
        return 1;
    }
    // Parse fills this list, which is printed only when no map comes back.
    std::vector<std::string> errors;
    auto map = BundleMap::Parse(*mapText, mapFile, errors);
    if (!map) {
        for (const std::string& error : errors) std::cerr << "tapmarch-pack: " << error << "\n";
        return 1;
    }
    // Assets are read from one directory and bundles go to the other, stamped with the version.
    // Nothing is printed to standard output unless the result is ok.
    BundleBuildResult result = BundleBuilder::Build(*map, {assets, out, version});
    if (!result.ok) {
        for (const std::string& error : result.errors) std::cerr << "tapmarch-pack: " << error << "\n";
        std::cerr << "tapmarch-pack: nothing packed (" << result.errors.size() << " problem(s))\n";
        return 1;
    }
    // One line per bundle, then the totals. The byte counts are cast to match %llu, since printf
    // does not convert its arguments.
    for (const BuiltBundle& bundle : result.bundles)
        std::printf("tapmarch-pack: %-24s %5zu assets %10llu bytes  md5 %s\n", bundle.name.c_str(), bundle.assets,
                    static_cast<unsigned long long>(bundle.bytes), bundle.md5.c_str());
    std::printf("tapmarch-pack: packed %zu bundles, %zu assets, %llu bytes into %s (content version %s)\n",
                result.bundles.size(), result.assets, static_cast<unsigned long long>(result.bytes), out.c_str(),
                version.c_str());
    return 0;
}
