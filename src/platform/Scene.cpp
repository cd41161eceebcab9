/*
 * Holds the scene factories by name and the one live scene, which Update builds from the pending
 * name.
 */
#include "platform/Scene.h"

#include "platform/Log.h"

namespace platform {

void SceneManager::Register(const std::string& name, Factory factory) { mFactories[name] = std::move(factory); }

bool SceneManager::LoadSceneAsync(const std::string& name) {
    if (!mFactories.count(name)) {
        LogError("no scene named " + name);
        return false;
    }
    mPendingName = name;
    return true;
}

void SceneManager::Update(float dt) {
    if (!mPendingName.empty()) {
        // Moved out and cleared before End and Start run, so that either can request a further
        // scene, which the next Update switches to.
        std::string next = std::move(mPendingName);
        mPendingName.clear();
        if (mCurrent) mCurrent->End();
        mCurrent = mFactories[next]();
        mCurrentName = next;
        mCurrent->Start();
    }
    if (mCurrent) mCurrent->Update(dt);
}

void SceneManager::Shutdown() {
    if (mCurrent) mCurrent->End();
    mCurrent.reset();
    mCurrentName.clear();
}

}  // namespace platform
