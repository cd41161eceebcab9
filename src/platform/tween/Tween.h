#pragma once
// One animation of a value over time. A tween runs from the next TweenManager update on; its
// start value is read when it starts, so it moves from wherever the node is
// then. Completion callbacks run inside TweenManager::Update, that is in a later frame than the
// one that made the tween. A tween bound to a node stops quietly (no callback) once that node is
// destroyed. Loops repeat the animation; incremental loops continue from where the last ended.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/ui/Node.h"

namespace platform::tween {

enum class LoopType { Restart, Incremental, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease) { mEase = ease; return *this; }
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) { mLoops = loops < 1 ? 1 : loops; mLoopType = type; return *this; }
    Tween& OnComplete(std::function<void()> callback) { mOnComplete = std::move(callback); return *this; }

    // Stops the tween. With complete, its end state is applied and its callback runs now.
    void Kill(bool complete = false);
    bool IsActive() const { return !mKilled && !mFinished; }
    bool IsFinished() const { return mFinished; }
    // One loop's length; the whole length is Duration() × loops.
    virtual float Duration() const { return mDuration; }
    float TotalDuration() const { return Duration() * mLoops; }

    // Moves the tween to the time `elapsed` since it was started; true once it has finished.
    // The manager and sequences drive tweens through this.
    bool AdvanceTo(float elapsed);
    float Elapsed() const { return mElapsed; }

protected:
    Tween(std::weak_ptr<ui::Node> target, float duration) : mTarget(std::move(target)), mDuration(duration), mHasTarget(!mTarget.expired()) {}
    // Reads the start value (the tween begins).
    virtual void Begin() {}
    // Shows the animation at eased progress p (0..1) of loop number `loop` (from 0).
    virtual void Apply(float p, int loop) = 0;
    ui::Node* Target() const { return mTarget.lock().get(); }
    bool TargetGone() const;
    LoopType GetLoopType() const { return mLoopType; }

private:
    void Finish(bool runCallback);

    std::weak_ptr<ui::Node> mTarget;
    float mDuration;
    bool mHasTarget;
    Ease mEase = kDefaultEase;
    int mLoops = 1;
    LoopType mLoopType = LoopType::Restart;
    std::function<void()> mOnComplete;
    float mElapsed = 0;
    bool mBegun = false;
    bool mKilled = false;
    bool mFinished = false;
};

using TweenPtr = std::shared_ptr<Tween>;

// The tweens of the toolkit; each starts running at the next update of the TweenManager.
TweenPtr LocalMove(ui::Node& node, ui::Vec2 to, float duration);
TweenPtr LocalMoveX(ui::Node& node, float x, float duration);
TweenPtr LocalMoveY(ui::Node& node, float y, float duration);
// To a world-space position.
TweenPtr Move(ui::Node& node, ui::Vec2 worldTo, float duration);
// Along `jumps` arcs of the given height (local space) to `to`.
TweenPtr LocalJump(ui::Node& node, ui::Vec2 to, float height, int jumps, float duration);
TweenPtr Scale(ui::Node& node, ui::Vec2 to, float duration);
TweenPtr Scale(ui::Node& node, float to, float duration);
// Local rotation in degrees; with incremental loops each loop turns by (to − start) again.
TweenPtr Rotate(ui::Node& node, float to, float duration);
TweenPtr Fade(ui::Node& node, float alpha, float duration);
// Reveals the node's text character by character, linearly (markup honoured); with a duration
// of 0 the whole text shows at once.
TweenPtr TextReveal(ui::Node& node, float duration);
// Any float through a setter; bound to node when given, so it stops with it.
TweenPtr Float(std::function<void(float)> setter, float from, float to, float duration, ui::Node* node = nullptr);

}  // namespace platform::tween
