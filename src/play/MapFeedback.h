#pragma once
// The map screen's short effects: pooled touch effects by clip name (a finished effect is reused,
// a new one is made only when every effect of that name still plays) and the reward icons that
// spring out of an element. Nothing here blocks its caller.
#include <memory>
#include <string>
#include <vector>

#include "platform/AutomationChannel.h"
#include "platform/ui/Geometry.h"

namespace platform::anim {
class SpriteAnimator;
}
namespace platform::ui {
class Node;
}

// One pooled effect.
struct ElementTouchAnimation {
    std::string animID;
    bool isComplete = false;
    std::weak_ptr<platform::ui::Node> armature;
    platform::anim::SpriteAnimator* animator = nullptr;
};

class MapFeedback {
public:
    static constexpr const char* kTouchClip = "putongdianji";
    static constexpr const char* kMonsterClip = "guaiwudianji";
    static constexpr const char* kChopClip = "famu";
    static constexpr const char* kMineClip = "wakuang";

    // The effect layer and the four effect templates (hidden nodes that are cloned).
    void Init(platform::ui::Node* animationNode, platform::ui::Node* puTongDianji, platform::ui::Node* guaiwuDianji,
              platform::ui::Node* faMu, platform::ui::Node* waKuang);

    void PlayAnimation(platform::ui::Vec2 worldPosition, const std::string& animationResId, int playTimes);
    void ClearTouchAnimation();
    void PlayGetRewardAnimation(platform::ui::Vec2 worldPosition, int num, const std::string& resPath);

    // How many icons a reward of num sends up.
    static int RewardIconCount(int num);

    size_t PoolSize() const { return mAnimstions.size(); }
    size_t PlayingCount() const;
    void FillAutomationState(platform::Json& state) const;

private:
    platform::ui::Node* TemplateFor(const std::string& animationResId) const;

    platform::ui::Node* mAnimationNode = nullptr;
    platform::ui::Node* mPuTongDianji = nullptr;
    platform::ui::Node* mGuaiwuDianji = nullptr;
    platform::ui::Node* mFaMu = nullptr;
    platform::ui::Node* mWaKuang = nullptr;
    // Stable addresses: each effect's completion listener refers to its own entry.
    std::vector<std::unique_ptr<ElementTouchAnimation>> mAnimstions;
};
