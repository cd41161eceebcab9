#pragma once
// Scenes: one is current; a switch requested during a frame happens at the start of the next one,
// so the old scene finishes its frame. Objects that must outlive a switch are not owned by scenes.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class Scene {
public:
    virtual ~Scene() = default;
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void End() {}
    // True while the scene's work goes one step per frame (a loading screen's preloads): a loop
    // that can run frames back to back and draw once (the browser's) then does.
    virtual bool WorksPerFrame() const { return false; }
};

class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    void Register(const std::string& name, Factory factory);
    // Returns false (and logs) for a scene name nobody registered.
    bool LoadSceneAsync(const std::string& name);
    // Performs a pending switch, then updates the current scene.
    void Update(float dt);
    // Ends the current scene (process exit).
    void Shutdown();

    const std::string& CurrentName() const { return mCurrentName; }
    bool CurrentWorksPerFrame() const { return mCurrent && mCurrent->WorksPerFrame(); }

private:
    std::map<std::string, Factory> mFactories;
    std::unique_ptr<Scene> mCurrent;
    std::string mCurrentName;
    std::string mPendingName;
};

}  // namespace platform
