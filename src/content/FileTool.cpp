#include "content/FileTool.h"

#include "platform/FileSystem.h"

bool FileTool::CreateFile(const std::string& filePath, std::string_view bytes) {
    return platform::FileSystem::GetInstance().WriteFileAtomic(filePath, bytes);
}

bool FileTool::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}
