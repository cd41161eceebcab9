#include "content/ResourceManager.h"

#include "platform/FileSystem.h"

ResourceManager& ResourceManager::GetInstance() {
    static ResourceManager instance;
    return instance;
}

std::string ResourceManager::LoadResourceEditText(const std::string& path) {
    if (mDevelopmentRoot.empty()) return {};
    auto text = platform::FileSystem::GetInstance().ReadFile(mDevelopmentRoot + "/" + path);
    return text ? *text : std::string();
}
