/*
 * Plays the map screen's short effects on one shared layer node. PlayAnimation takes a finished
 * pool entry of the asked clip name or clones a hidden template; the animator's completion
 * listener then marks the entry complete and hides its node, which frees it for reuse. Reward
 * icons are not pooled: a call creates its own, and a tween sequence shows, throws and destroys
 * them. Init has to come first, since without a layer node both play methods return at once.
 */
#include "play/MapFeedback.h"

#include "platform/Random.h"
#include "platform/anim/SpriteAnimator.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Node.h"
#include "play/PlayViews.h"

namespace tween = platform::tween;
using platform::ui::Node;
using platform::ui::Vec2;

void MapFeedback::Init(Node* animationNode, Node* puTongDianji, Node* guaiwuDianji, Node* faMu, Node* waKuang) {
    mAnimationNode = animationNode;
    mPuTongDianji = puTongDianji;
    mGuaiwuDianji = guaiwuDianji;
    mFaMu = faMu;
    mWaKuang = waKuang;
}

// A name that matches none of the three tests gets the mining template, so kMineClip needs no test
// of its own. PlayAnimation relies on this for work animations with other names.
Node* MapFeedback::TemplateFor(const std::string& animationResId) const {
    if (animationResId == kTouchClip) return mPuTongDianji;
    if (animationResId == kMonsterClip) return mGuaiwuDianji;
    if (animationResId == kChopClip) return mFaMu;
    return mWaKuang;
}

void MapFeedback::PlayAnimation(Vec2 worldPosition, const std::string& animationResId, int playTimes) {
    if (!mAnimationNode) return;
    mAnimationNode->Show();
    ElementTouchAnimation* chosen = nullptr;
    for (const auto& entry : mAnimstions)
        if (entry->animID == animationResId && entry->isComplete && !entry->armature.expired()) {
            chosen = entry.get();
            break;
        }
    if (chosen) {
        // The entry is taken before it plays, so a second call for the same clip finds it busy and
        // picks or makes another.
        chosen->isComplete = false;
        chosen->armature.lock()->Show();
    } else {
        Node* prototype = TemplateFor(animationResId);
        if (!prototype) return;
        std::shared_ptr<Node> view = prototype->Clone();
        view->SetName("Effect_" + animationResId);
        view->Show();
        mAnimationNode->AddChild(view);
        auto entry = std::make_unique<ElementTouchAnimation>();
        entry->animID = animationResId;
        // The entry holds the clone weakly, so the pool does not keep a node alive once the layer
        // has let it go; the search above passes over such entries.
        entry->armature = view;
        entry->animator = view->GetBehaviour<platform::anim::SpriteAnimator>();
        ElementTouchAnimation* raw = entry.get();
        // Added once per clone. A reused entry gets no new listener, so reuse depends on this one
        // staying registered for later plays.
        if (entry->animator)
            entry->animator->AddCompleteListener([raw](const std::string&) {
                if (std::shared_ptr<Node> armature = raw->armature.lock()) {
                    raw->isComplete = true;
                    armature->Hide();
                }
            });
        mAnimstions.push_back(std::move(entry));
        chosen = raw;
    }
    std::shared_ptr<Node> armature = chosen->armature.lock();
    // A work animation of another name plays the mining effect's own clip; an effect that
    // cannot play at all is done at once, so that it is reused instead of piling up.
    bool playing = chosen->animator && (chosen->animator->Play(animationResId, playTimes) ||
                                        chosen->animator->Play(chosen->animator->Property("clip"), playTimes));
    if (!playing) {
        chosen->isComplete = true;
        armature->Hide();
    }
    armature->SetWorldPosition(worldPosition);
    // Effect art is drawn at its final size, so the effect keeps scale one.
    armature->scale = {1, 1};
}

void MapFeedback::ClearTouchAnimation() {
    // Only the layer is hidden; the pool and its flags stay as they are, and the next effect or
    // reward shows the layer again.
    if (mAnimationNode) mAnimationNode->Hide();
}

int MapFeedback::RewardIconCount(int num) {
    // The tests run from the largest step down, so the first match wins: 3 gives 3 icons, 5 to 99
    // give 5, 250 gives 8, 1000 gives 12 and 10000 or more gives 18.
    if (num <= 0) return 0;
    if (num >= 10000) return 18;
    if (num >= 1000) return 12;
    if (num >= 100) return 8;
    if (num >= 5) return 5;
    return num;
}

void MapFeedback::PlayGetRewardAnimation(Vec2 worldPosition, int num, const std::string& resPath) {
    int count = RewardIconCount(num);
    if (count <= 0 || !mAnimationNode) return;
    mAnimationNode->Show();
    platform::Random& random = platform::Random::GetInstance();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Node> icon = Node::Create("RewardIcon");
        icon->size = {64, 64};
        platform::ui::Image& image = icon->AddImage();
        if (!resPath.empty()) PlayViews::SetSprite(image, resPath);
        mAnimationNode->AddChild(icon);
        icon->SetWorldPosition(worldPosition);
        icon->scale = {0, 0};
        icon->Hide();
        int dx = random.Range(-100, 100);
        int dy = random.Range(60, 140);
        // The target is in the layer's local space, so it is read only after the icon has been
        // added and placed. From local (10, 20), dx -50 and dy 100 lead to (-40, 120), with a jump
        // height of 50.
        Vec2 target{icon->localPosition.x + static_cast<float>(dx), icon->localPosition.y + static_cast<float>(dy)};
        tween::Scale(*icon, 0.5f, 0.3f);
        // The sequence's steps hold the icon weakly, since it may be destroyed before they run.
        std::weak_ptr<Node> weak = icon;
        auto sequence = tween::MakeSequence();
        // Icons leave one after another: with 18 of them the last waits 17 * 0.08 = 1.36 s, jumps
        // for 0.5 s and goes 1 s later.
        sequence->AppendInterval(static_cast<float>(i) * 0.08f);
        sequence->AppendCallback([weak] {
            if (auto node = weak.lock()) node->Show();
        });
        auto jump = tween::LocalJump(*icon, target, static_cast<float>(dy / 2), 1, 0.5f);
        jump->SetEase(tween::Ease::OutQuad);
        sequence->Append(jump);
        sequence->AppendInterval(1.0f);
        sequence->AppendCallback([weak] {
            if (auto node = weak.lock()) node->Destroy();
        });
    }
}

size_t MapFeedback::PlayingCount() const {
    size_t playing = 0;
    for (const auto& entry : mAnimstions)
        if (!entry->isComplete) ++playing;
    return playing;
}

void MapFeedback::FillAutomationState(platform::Json& state) const {
    platform::Json effects = platform::Json::array();
    for (const auto& entry : mAnimstions) effects.push_back({{"clip", entry->animID}, {"playing", !entry->isComplete}});
    state["effects"] = std::move(effects);
    // Icons are in no pool, so they are counted by node name among the layer's children, leaving
    // out destroyed ones still in the list.
    size_t icons = 0;
    if (mAnimationNode)
        for (const auto& child : mAnimationNode->Children())
            if (child->Name() == "RewardIcon" && !child->IsDestroyed()) ++icons;
    state["reward_icons"] = icons;
    state["effect_layer_shown"] = mAnimationNode && mAnimationNode->ActiveSelf();
}
