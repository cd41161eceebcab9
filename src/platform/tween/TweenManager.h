#pragma once
// Runs every playing tween once per frame (called from the UI root's update). Tweens made during
// an update start at the next one.
#include <vector>

#include "platform/tween/Tween.h"

namespace platform::tween {

class TweenManager {
public:
    static TweenManager& GetInstance();

    void Play(TweenPtr tween);
    // Takes a tween out of the manager (it now belongs to a sequence).
    void Remove(const Tween* tween);
    void Update(float dt);
    // Kills every tween (a new scene, a test).
    void Clear();
    // Tweens playing (or waiting for their first update).
    size_t Count() const;

private:
    TweenManager() = default;
    std::vector<TweenPtr> mTweens;
    bool mNeedsSweep = false;
};

}  // namespace platform::tween
