/*
 * Picks the asset and data directories, letting a command-line option win over the built-in
 * default, and creates the data directory.
 */
#include "platform/AppPaths.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::string ExecutableDirectory() {
    std::error_code ec;
    // On Linux this link names the running program; if it cannot be read, the working directory
    // stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path().string();
    return exe.parent_path().string();
}

namespace {
// The size test keeps the root directory "/" from becoming empty.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/tapmarch";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tapmarch";
}
}  // namespace

AppPaths AppPaths::Resolve(const std::string& assetsOption, const std::string& dataOption) {
    AppPaths paths;
    std::error_code ec;
    paths.packagedDir = WithoutTrailingSlash(
        assetsOption.empty() ? ExecutableDirectory() : fs::absolute(assetsOption, ec).string());
    paths.dataDir = WithoutTrailingSlash(
        dataOption.empty() ? DefaultDataDir() : fs::absolute(dataOption, ec).string());
    fs::create_directories(paths.dataDir, ec);
    return paths;
}

}  // namespace platform
