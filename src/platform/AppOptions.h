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
    bool debugTools = false;    // --debug-tools: the inspector overlay and author tools, whatever DEBUG_TOOLS says
    std::string recordFile;     // --record: every input the game reads, as JSON lines
    std::string replayFile;     // --replay: plays a recording back instead of any other input
    double replaySpeed = 1.0;   // --replay-speed: pace of a replay against its recorded frame times; 0: no pacing
    std::string authoringDir;   // --assets-dir: the authoring tree read directly, reloaded as it changes

    // Returns the options, or sets error and returns nullopt for an unknown or incomplete option.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace platform
