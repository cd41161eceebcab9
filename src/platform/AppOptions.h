#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string control;        // "-" reads commands from stdin; empty: no automation
    std::optional<uint64_t> seed;
    std::string assetsDir;      // --assets
    std::string dataDir;        // --data-dir
    std::string demoDir;        // --demo: headless demo writing screenshots here
    int demoFrames = 600;       // --frames
    std::string startScene = "LoadingScene";  // --start-scene; "none" starts no scene (tests of single layers)

    // Returns the options, or sets error and returns nullopt for an unknown or incomplete option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace platform
