/*
 * Turns elapsed time into animated values, and holds the concrete tweens with the functions that
 * make them. A maker function builds a tween and hands it to the TweenManager, which then drives
 * it through AdvanceTo. That checks the target, calls Begin once to read the start value, works
 * out the loop number and the progress in it, eases the progress and passes both to Apply. Finish
 * and Kill set the flags that end a tween, and once one is set AdvanceTo applies nothing more.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenManager.h"

namespace platform::tween {

// An expired pointer alone cannot tell a lost node from a tween that never had one, so mHasTarget
// decides first: an unbound tween is never gone.
bool Tween::TargetGone() const {
    if (!mHasTarget) return false;
    auto node = mTarget.lock();
    return !node || node->IsDestroyed();
}

// The flag is set before the callback runs, so a Kill from inside the callback does nothing.
// Moving the callback out first means the tween no longer holds its captures once it has run.
void Tween::Finish(bool runCallback) {
    mFinished = true;
    if (runCallback && mOnComplete) {
        auto callback = std::move(mOnComplete);
        mOnComplete = nullptr;
        callback();
    }
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (!complete || TargetGone()) {
        mKilled = true;
        return;
    }
    // A tween killed before its first step must still read its start value, because Apply may
    // blend from it.
    if (!mBegun) {
        mBegun = true;
        Begin();
    }
    // Yoyo plays odd loop numbers backwards, so an even count ends at the start value: with 2
    // loops the last is loop 1, and the progress applied is 0.
    bool backwards = mLoopType == LoopType::Yoyo && (mLoops % 2 == 0);
    Apply(Evaluate(mEase, backwards ? 0.0f : 1.0f), mLoops - 1);
    if (!mKilled) Finish(true);
}

bool Tween::AdvanceTo(float elapsed) {
    if (!IsActive()) return true;
    if (TargetGone()) {
        mKilled = true;
        return true;
    }
    mElapsed = elapsed;
    if (!mBegun) {
        mBegun = true;
        Begin();
    }
    float length = Duration();
    // A length of zero or less is done at once, which also keeps the divisions below away from
    // zero.
    bool done = length <= 0 || elapsed >= length * mLoops;
    int loop = mLoops - 1;
    float p = 1;
    if (!done) {
        // With length 2, 3 loops and elapsed 5, loop is 2 and p is (5 - 4) / 2 = 0.5.
        loop = std::min(static_cast<int>(elapsed / length), mLoops - 1);
        p = std::min((elapsed - loop * length) / length, 1.0f);
    }
    // Mirrored before easing, so the way back retraces the same curve: 0.25 becomes 0.75.
    if (mLoopType == LoopType::Yoyo && loop % 2 == 1) p = 1 - p;
    Apply(Evaluate(mEase, p), loop);
    if (mKilled) return true;  // a sequence whose part lost its node stops here
    // Runs after Apply, so the callback already sees the end state.
    if (done) Finish(true);
    return done;
}

namespace {

using ui::Node;
using ui::Vec2;

Vec2 Lerp(Vec2 a, Vec2 b, float p) { return {a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p}; }

// Tweens of one node: the node is looked up at every step, so a destroyed node stops them.
class LocalMoveTween : public Tween {
public:
    enum Axis { Both, X, Y };
    LocalMoveTween(Node& node, Vec2 to, Axis axis, float duration) : Tween(node.weak_from_this(), duration), mTo(to), mAxis(axis) {}

protected:
    void Begin() override { mFrom = Target()->localPosition; }
    void Apply(float p, int) override {
        Vec2 value = Lerp(mFrom, mTo, p);
        Vec2& position = Target()->localPosition;
        // Only the chosen axis is written, so an X and a Y tween can run on one node without
        // undoing each other.
        if (mAxis != Y) position.x = value.x;
        if (mAxis != X) position.y = value.y;
    }

private:
    Vec2 mFrom, mTo;
    Axis mAxis;
};

class MoveTween : public Tween {
public:
    MoveTween(Node& node, Vec2 to, float duration) : Tween(node.weak_from_this(), duration), mTo(to) {}

protected:
    void Begin() override { mFrom = Target()->WorldPosition(); }
    void Apply(float p, int) override { Target()->SetWorldPosition(Lerp(mFrom, mTo, p)); }

private:
    Vec2 mFrom, mTo;
};

class JumpTween : public Tween {
public:
    JumpTween(Node& node, Vec2 to, float height, int jumps, float duration)
        : Tween(node.weak_from_this(), duration), mTo(to), mHeight(height), mJumps(std::max(1, jumps)) {}

protected:
    void Begin() override { mFrom = Target()->localPosition; }
    void Apply(float p, int) override {
        Vec2 value = Lerp(mFrom, mTo, p);
        // Each jump is one parabola, 4f(1 - f), that peaks at 1 halfway. With 2 jumps and p =
        // 0.25, q and f are 0.5, so the full height is added.
        float q = p * mJumps;
        // Pinned to 0 from p = 1 on, so that an ease passing 1 does not start another arc.
        float f = p >= 1 ? 0 : q - std::floor(q);
        value.y += mHeight * 4 * f * (1 - f);
        Target()->localPosition = value;
    }

private:
    Vec2 mFrom, mTo;
    float mHeight;
    int mJumps;
};

class ScaleTween : public Tween {
public:
    ScaleTween(Node& node, Vec2 to, float duration) : Tween(node.weak_from_this(), duration), mTo(to) {}

protected:
    void Begin() override { mFrom = Target()->scale; }
    void Apply(float p, int) override { Target()->scale = Lerp(mFrom, mTo, p); }

private:
    Vec2 mFrom, mTo;
};

class RotateTween : public Tween {
public:
    RotateTween(Node& node, float to, float duration) : Tween(node.weak_from_this(), duration), mTo(to) {}

protected:
    void Begin() override { mFrom = Target()->rotation; }
    void Apply(float p, int loop) override {
        float delta = mTo - mFrom;
        // An incremental loop starts where the one before ended: from 0 to 90 degrees, loop 2 at p
        // = 0.5 gives 180 + 45 = 225.
        float base = GetLoopType() == LoopType::Incremental ? mFrom + delta * loop : mFrom;
        Target()->rotation = base + delta * p;
    }

private:
    float mFrom = 0, mTo;
};

class FadeTween : public Tween {
public:
    FadeTween(Node& node, float to, float duration) : Tween(node.weak_from_this(), duration), mTo(to) {}

protected:
    void Begin() override { mFrom = Target()->alpha; }
    void Apply(float p, int) override { Target()->alpha = mFrom + (mTo - mFrom) * p; }

private:
    float mFrom = 1, mTo;
};

class TextRevealTween : public Tween {
public:
    // Replaces the default ease so characters appear at an even pace; a later SetEase still
    // overrides it.
    TextRevealTween(Node& node, float duration) : Tween(node.weak_from_this(), duration) { SetEase(Ease::Linear); }

protected:
    void Begin() override {
        ui::Text* text = Target()->GetText();
        // The length is read once here. A node without a text gives 0, and the tween then just
        // runs out its time.
        mLength = text ? text->PlainLength() : 0;
        if (text) text->maxVisibleUnits = 0;
    }
    void Apply(float p, int) override {
        // Rounds down, so a unit shows only when fully reached: 10 units at p = 0.37 show 3. At
        // the end -1 lifts the limit.
        if (ui::Text* text = Target()->GetText())
            text->maxVisibleUnits = p >= 1 ? -1 : static_cast<int>(std::floor(p * static_cast<float>(mLength)));
    }

private:
    int mLength = 0;
};

class FloatTween : public Tween {
public:
    // Both ends are given, so there is no Begin. Without a node the tween is unbound, and whatever
    // the setter captures must outlive it.
    FloatTween(std::function<void(float)> setter, float from, float to, float duration, Node* node)
        : Tween(node ? node->weak_from_this() : std::weak_ptr<Node>(), duration), mSetter(std::move(setter)), mFrom(from), mTo(to) {}

protected:
    void Apply(float p, int) override { mSetter(mFrom + (mTo - mFrom) * p); }

private:
    std::function<void(float)> mSetter;
    float mFrom, mTo;
};

// The manager shares ownership, so callers may drop the returned pointer. They can also use it to
// set ease, loops or a callback before the first update.
TweenPtr Started(TweenPtr tween) {
    TweenManager::GetInstance().Play(tween);
    return tween;
}

}  // namespace

TweenPtr LocalMove(Node& node, Vec2 to, float duration) {
    return Started(std::make_shared<LocalMoveTween>(node, to, LocalMoveTween::Both, duration));
}
TweenPtr LocalMoveX(Node& node, float x, float duration) {
    // The 0 is only a filler: the X axis setting keeps it from reaching the node.
    return Started(std::make_shared<LocalMoveTween>(node, Vec2{x, 0}, LocalMoveTween::X, duration));
}
TweenPtr LocalMoveY(Node& node, float y, float duration) {
    return Started(std::make_shared<LocalMoveTween>(node, Vec2{0, y}, LocalMoveTween::Y, duration));
}
TweenPtr Move(Node& node, Vec2 worldTo, float duration) { return Started(std::make_shared<MoveTween>(node, worldTo, duration)); }
TweenPtr LocalJump(Node& node, Vec2 to, float height, int jumps, float duration) {
    return Started(std::make_shared<JumpTween>(node, to, height, jumps, duration));
}
TweenPtr Scale(Node& node, Vec2 to, float duration) { return Started(std::make_shared<ScaleTween>(node, to, duration)); }
TweenPtr Scale(Node& node, float to, float duration) { return Scale(node, Vec2{to, to}, duration); }
TweenPtr Rotate(Node& node, float to, float duration) { return Started(std::make_shared<RotateTween>(node, to, duration)); }
TweenPtr Fade(Node& node, float alpha, float duration) { return Started(std::make_shared<FadeTween>(node, alpha, duration)); }
TweenPtr TextReveal(Node& node, float duration) {
    // With no duration the text shows right away; the first step hides it in Begin and shows it
    // again in Apply within the same call.
    if (duration <= 0) {
        if (ui::Text* text = node.GetText()) text->maxVisibleUnits = -1;
    } else if (ui::Text* text = node.GetText()) {
        text->maxVisibleUnits = 0;  // nothing shows before the first step
    }
    return Started(std::make_shared<TextRevealTween>(node, duration));
}
TweenPtr Float(std::function<void(float)> setter, float from, float to, float duration, Node* node) {
    return Started(std::make_shared<FloatTween>(std::move(setter), from, to, duration, node));
}

}  // namespace platform::tween
