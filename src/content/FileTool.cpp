/*
 * Writes whole files atomically and decides which names from content data may be joined to a
 * directory.
 */
#include "content/FileTool.h"

#include "platform/FileSystem.h"
#include "shell/Config.h"

bool FileTool::CreateFile(const std::string& filePath, std::string_view bytes) {
    return platform::FileSystem::GetInstance().WriteFileAtomic(filePath, bytes);
}

bool FileTool::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Bytes are taken as unsigned so that UTF-8 names, with bytes of 0x80 and up, are not refused
    // as control characters.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool FileTool::IsBundleFileName(std::string_view name) {
    return IsPlainFileName(name) && name != Config::VERSION_INFO_FILE_NAME && name != Config::ASSET_BUNDLE_CONFIG_FILE_NAME &&
           !name.ends_with(".tmp");
}
