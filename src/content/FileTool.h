#pragma once
// Writing fetched files, and the one test every file name taken from content data must pass.
#include <string>
#include <string_view>

struct FileTool {
    // Replaces the file with bytes (written to a temporary file and renamed over it, so a crash
    // leaves the old file or the new one). False when the file cannot be written.
    static bool CreateFile(const std::string& filePath, std::string_view bytes);

    // Bundle and patch names from index and version files are joined to directories and
    // addresses: only a plain file name is accepted (not empty, no "/" or "\", not "." or "..",
    // no control character).
    static bool IsPlainFileName(std::string_view name);
    // A bundle's file name: plain, neither the index nor the version file (they live in the same
    // directory) and not ending in ".tmp" (the temporary name every file there is written under
    // before it is renamed): a bundle of such a name would be overwritten.
    static bool IsBundleFileName(std::string_view name);
};
