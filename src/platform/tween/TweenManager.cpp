/*
 * Keeps the list of playing tweens and steps each active one by the frame time. Slots are emptied
 * during a pass and erased only after it, so that indexes stay valid while callbacks add or remove
 * tweens.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/Log.h"

namespace platform::tween {

TweenManager& TweenManager::GetInstance() {
    static TweenManager instance;
    return instance;
}

void TweenManager::Play(TweenPtr tween) {
    if (tween) mTweens.push_back(std::move(tween));
}

void TweenManager::Remove(const Tween* tween) {
    for (auto& entry : mTweens)
        if (entry.get() == tween) {
            entry.reset();
            mNeedsSweep = true;
        }
}

void TweenManager::Update(float dt) {
    const size_t count = mTweens.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the tween alive while its callback runs, even if that callback removes
        // it or makes the list grow.
        TweenPtr tween = mTweens[i];
        if (!tween) continue;
        // Stays true when AdvanceTo throws, so a failed tween also loses its slot.
        bool done = true;
        try {
            done = !tween->IsActive() || tween->AdvanceTo(tween->Elapsed() + dt);
        } catch (const std::exception& e) {
            LogError(std::string("tween callback failed: ") + e.what());
            tween->Kill(false);
        }
        // A callback may already have emptied this slot through Remove.
        if (done && i < mTweens.size() && mTweens[i] == tween) {
            mTweens[i].reset();
            mNeedsSweep = true;
        }
    }
    if (mNeedsSweep) {
        mTweens.erase(std::remove(mTweens.begin(), mTweens.end(), nullptr), mTweens.end());
        mNeedsSweep = false;
    }
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(mTweens.begin(), mTweens.end(), [](const TweenPtr& t) { return t && t->IsActive(); }));
}

void TweenManager::Clear() {
    // The list is detached before the kills, which run no completion callbacks.
    auto tweens = std::move(mTweens);
    mTweens.clear();
    for (auto& tween : tweens)
        if (tween) tween->Kill(false);
}

}  // namespace platform::tween
