/*
 * Turns the command line into an AppOptions value in one pass over the arguments, followed by
 * checks on combinations. Options that need a value take the next argument, and the two number
 * parsers accept a text only if they can use it to its last character. The first problem ends the
 * parse with nullopt and a message in error, so a caller never gets half-read options. When an
 * option is repeated, the later one wins.
 */
#include "platform/AppOptions.h"

#include <charconv>

#include "platform/NumberText.h"

namespace platform {

namespace {
// Comparing end with the end of the text refuses trailing characters: "12x" stops at the x and
// fails. An empty text and a minus sign fail in from_chars itself.
bool ParseUnsigned(const std::string& text, uint64_t& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
bool ParseNumber(const std::string& text, double& value) {
    auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop's own ++i then goes to the option after it. The next
        // argument is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--version") options.version = true;
        else if (arg == "--headless") options.headless = true;
        else if (arg == "--control") { if (!value(options.control)) return std::nullopt; }
        else if (arg == "--assets") { if (!value(options.assetsDir)) return std::nullopt; }
        else if (arg == "--data-dir") { if (!value(options.dataDir)) return std::nullopt; }
        else if (arg == "--start-scene") { if (!value(options.startScene)) return std::nullopt; }
        else if (arg == "--debug-tools") options.debugTools = true;
        else if (arg == "--record") { if (!value(options.recordFile)) return std::nullopt; }
        else if (arg == "--replay") { if (!value(options.replayFile)) return std::nullopt; }
        else if (arg == "--assets-dir") { if (!value(options.authoringDir)) return std::nullopt; }
        else if (arg == "--replay-speed") {
            if (!value(text)) return std::nullopt;
            // The range test is a negated "inside" so that NaN, for which both comparisons are
            // false, is refused too.
            if (!ParseNumber(text, options.replaySpeed) || !(options.replaySpeed >= 0 && options.replaySpeed <= 1000)) {
                error = "--replay-speed takes a number from 0 to 1000, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (arg == "--demo") {
            if (!value(options.demoDir)) return std::nullopt;
            // A demo draws offscreen, so it switches to headless without --headless being given.
            options.headless = true;
        } else if (arg == "--seed" || arg == "--frames") {
            uint64_t number = 0;
            if (!value(text)) return std::nullopt;
            if (!ParseUnsigned(text, number)) {
                error = arg + " takes a non-negative whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            if (arg == "--seed") options.seed = number;
            else options.demoFrames = static_cast<int>(number);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Combinations are checked after the loop, so the order of the options on the command line
    // does not matter.
    if (!options.recordFile.empty() && !options.replayFile.empty()) {
        error = "--record and --replay exclude each other";
        return std::nullopt;
    }
    // A replay takes its input from the recording. --seed is still accepted beside it, though
    // Application then uses the recorded seed.
    if (!options.replayFile.empty() && (!options.control.empty() || !options.demoDir.empty())) {
        error = "--replay takes no other input (no --control or --demo)";
        return std::nullopt;
    }
    if (!options.control.empty() && options.control != "-") {
        error = "--control takes \"-\" (commands on standard input)";
        return std::nullopt;
    }
    return options;
}

// The defaults named here (600 frames, LoadingScene) are typed by hand and must follow the initial
// values in AppOptions.
std::string AppOptions::Usage() {
    return "usage: tapmarch [options]\n"
           "  --headless          draw offscreen (no window, no sound device)\n"
           "  --control -         read automation commands (JSON lines) on stdin, answer on stdout\n"
           "  --demo DIR          headless demo: step the game and write screenshots into DIR\n"
           "  --frames N          length of the demo in frames (default 600)\n"
           "  --seed N            seed of the random source\n"
           "  --assets DIR        packaged assets (holds AssetBundles/ and settings.ini)\n"
           "  --data-dir DIR      writable data (default $XDG_DATA_HOME/tapmarch)\n"
           "  --start-scene NAME  first scene (default LoadingScene; \"none\": no scene, for tests)\n"
           "  --debug-tools       enable the inspector (F12) and the author tools\n"
           "  --record FILE       write every input the game reads to FILE (JSON lines)\n"
           "  --replay FILE       play a recording back (no other input) and quit where it ended\n"
           "  --replay-speed X    pace of the replay (1: as recorded, 20: twenty times faster, 0: unpaced)\n"
           "  --assets-dir DIR    read the authoring tree DIR (assets/) directly and reload what changes\n"
           "  --version           print the version\n"
           "  --help              print this text\n";
}

}  // namespace platform
