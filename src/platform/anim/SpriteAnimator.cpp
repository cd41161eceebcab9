/*
 * Plays a clip by moving the source rectangle of the node's image from cell to cell of the sheet.
 * Play picks a clip and rewinds, Update turns elapsed time into frame steps, and ShowFrame maps
 * the current frame to a rectangle. mClip points into the animation's clips, so mAnimation must
 * stay held while it is set.
 */
#include "platform/anim/SpriteAnimator.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"

namespace platform::anim {

void SpriteAnimator::RegisterBehaviour() { ui::BehaviourRegistry::GetInstance().Register<SpriteAnimator>(kTypeName); }

void SpriteAnimator::Awake() {
    // An animation set before this runs takes precedence over the property.
    if (!mAnimation && !Property("anim").empty()) SetAnimation(SpriteAnimation::Load(Property("anim")));
    const std::string& clip = Property("clip");
    if (mAnimation && !clip.empty()) Play(clip, std::atoi(Property("times", "-1").c_str()));
}

void SpriteAnimator::SetAnimation(std::shared_ptr<SpriteAnimation> animation) {
    mAnimation = std::move(animation);
    // The old clip belonged to the previous animation, which may just have been freed.
    mClip = nullptr;
    mPlaying = false;
    if (ui::Node* node = GetNode(); node && mAnimation) node->AddImage().SetSpritePath(mAnimation->sheet);
}

bool SpriteAnimator::Play(const std::string& clipName, int times) {
    const SpriteClip* clip = mAnimation ? mAnimation->FindClip(clipName) : nullptr;
    if (!clip) {
        LogWarning("animation has no clip " + clipName);
        return false;
    }
    mClip = clip;
    mClipName = clipName;
    mTimes = times < 0 ? clip->times : times;
    mPlayed = 0;
    mTime = 0;
    mFrame = 0;
    mPlaying = true;
    ShowFrame();
    return true;
}

void SpriteAnimator::Stop() { mPlaying = false; }

void SpriteAnimator::ShowFrame() {
    ui::Node* node = GetNode();
    if (!node || !mClip || !mAnimation) return;
    ui::Image& image = node->AddImage();
    ui::Sprite* sheet = image.ShownSprite();
    // At least one column, or a sheet narrower than a cell would cause a division by zero below. A
    // 256 wide sheet with 64 wide cells has 4 columns, so cell 6 lies in column 2, row 1.
    int columns = sheet ? std::max(1, sheet->Width() / mAnimation->cellWidth) : 1;
    int cell = mClip->frames[mFrame];
    image.sourceRect = {static_cast<float>((cell % columns) * mAnimation->cellWidth),
                        static_cast<float>((cell / columns) * mAnimation->cellHeight),
                        static_cast<float>(mAnimation->cellWidth), static_cast<float>(mAnimation->cellHeight)};
}

void SpriteAnimator::Update(float dt) {
    if (!mPlaying || !mClip) return;
    mTime += dt;
    const float frameTime = 1.0f / mClip->fps;
    const size_t count = mClip->frames.size();
    bool completed = false;
    // One long update can pass several frames: at 10 fps, 0.25 s advances two and leaves 0.05 s
    // for the next call.
    while (mTime >= frameTime) {
        mTime -= frameTime;
        if (mFrame + 1 < count) {
            ++mFrame;
            continue;
        }
        ++mPlayed;
        // mFrame stays on the last frame here, which is what holds it on screen. With mTimes 0
        // this is never reached and the clip loops.
        if (mTimes > 0 && mPlayed >= mTimes) {
            mPlaying = false;
            completed = true;
            break;
        }
        mFrame = 0;
    }
    ShowFrame();
    if (completed) {
        // Copied because a listener that calls Play changes mClipName.
        std::string name = mClipName;
        auto listeners = mListeners;  // a listener may add listeners or play another clip
        for (auto& listener : listeners) listener(name);
    }
}

}  // namespace platform::anim
