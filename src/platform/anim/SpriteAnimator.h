#pragma once
// Plays the clips of a sprite animation on its node's image (template behaviour
// "SpriteAnimator", properties: anim = description path, clip = clip to play at start, times).
// Play(name, times) plays a clip that many times (0: for ever; negative: the clip's default),
// then holds its last frame and notifies the "complete" listeners with the clip's name. Frames
// advance only while the node is shown, so a hidden animation resumes where it was.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SpriteAnimation.h"
#include "platform/ui/Behaviour.h"

namespace platform::anim {

class SpriteAnimator : public ui::Behaviour {
public:
    using CompleteListener = std::function<void(const std::string& clipName)>;

    static constexpr const char* kTypeName = "SpriteAnimator";
    static void RegisterBehaviour();

    void Awake() override;
    void Update(float dt) override;

    // False (logged) for a clip the animation does not have.
    bool Play(const std::string& clipName, int times = -1);
    void Stop();
    const std::string& CurrentName() const { return mClipName; }
    bool IsPlaying() const { return mPlaying; }
    void AddCompleteListener(CompleteListener listener) { mListeners.push_back(std::move(listener)); }
    // Uses this description (instead of the template's "anim" property).
    void SetAnimation(std::shared_ptr<SpriteAnimation> animation);

private:
    void ShowFrame();

    std::shared_ptr<SpriteAnimation> mAnimation;
    const SpriteClip* mClip = nullptr;
    std::string mClipName;
    int mTimes = 1;
    int mPlayed = 0;
    float mTime = 0;
    size_t mFrame = 0;
    bool mPlaying = false;
    std::vector<CompleteListener> mListeners;
};

}  // namespace platform::anim
