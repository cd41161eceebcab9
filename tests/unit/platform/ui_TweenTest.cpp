// Tweens: durations, eases, sequences with intervals and callbacks, loops, destroyed targets.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Node.h"

using namespace platform::tween;
using platform::ui::Node;

namespace {

class UiTween : public ::testing::Test {
protected:
    void TearDown() override { TweenManager::GetInstance().Clear(); }
    // Runs n frames of dt seconds (as the UI root's update would).
    static void Run(int n, float dt) {
        for (int i = 0; i < n; ++i) TweenManager::GetInstance().Update(dt);
    }
    std::shared_ptr<Node> node = Node::Create("N");
};

TEST_F(UiTween, EasesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t, value;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},  {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(UiTween, MoveTakesItsDurationAndCallsBackInALaterFrame) {
    node->localPosition = {5, 100};
    bool done = false;
    auto tween = LocalMoveY(*node, 200, 0.5f);
    tween->SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_EQ(node->localPosition.y, 100);  // nothing moves before the next update
    Run(1, 0.25f);
    EXPECT_NEAR(node->localPosition.y, 150, 1e-3);
    EXPECT_EQ(node->localPosition.x, 5);  // only the y axis
    EXPECT_FALSE(done);
    Run(1, 0.25f);
    EXPECT_FLOAT_EQ(node->localPosition.y, 200);
    EXPECT_TRUE(done);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(TweenManager::GetInstance().Count(), 0u);
}

TEST_F(UiTween, OutCubicSlideOfTheMainScreen) {
    node->localPosition = {720, 0};
    LocalMoveX(*node, 0, 0.5f)->SetEase(Ease::OutCubic);
    Run(1, 0.25f);
    EXPECT_NEAR(node->localPosition.x, 720 * (1 - 0.875f), 1e-3);
}

TEST_F(UiTween, TipSequenceRisesThenCallsBack) {
    // y to y + 100 in 0.1 s, then to y + 250 in 1 s, then the callback.
    node->localPosition = {0, 10};
    int calls = 0;
    auto sequence = MakeSequence();
    sequence->Append(LocalMoveY(*node, 110, 0.1f));
    sequence->Append(LocalMoveY(*node, 260, 1.0f));
    sequence->AppendCallback([&] { ++calls; });
    EXPECT_FLOAT_EQ(sequence->Duration(), 1.1f);
    EXPECT_EQ(TweenManager::GetInstance().Count(), 1u);  // the parts belong to the sequence
    Run(1, 0.1f);
    EXPECT_NEAR(node->localPosition.y, 110, 1e-3);
    Run(5, 0.1f);
    EXPECT_GT(node->localPosition.y, 110);
    EXPECT_LT(node->localPosition.y, 260);
    EXPECT_EQ(calls, 0);
    Run(6, 0.1f);
    EXPECT_NEAR(node->localPosition.y, 260, 1e-3);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiTween, IntervalsAndJoinsLayOutTheTimeLine) {
    // The icon pulse: scale to 1.5 in 0.2 s; wait 0.2 s; back to 1 in 0.2 s.
    auto sequence = MakeSequence();
    sequence->Append(Scale(*node, 1.5f, 0.2f));
    sequence->AppendInterval(0.2f);
    sequence->Append(Scale(*node, 1.0f, 0.2f));
    auto other = Node::Create("Other");
    sequence->Join(LocalMoveX(*other, 100, 0.2f));
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.6f);
    Run(3, 0.1f);  // 0.3 s: waiting at 1.5
    EXPECT_FLOAT_EQ(node->scale.x, 1.5f);
    EXPECT_EQ(other->localPosition.x, 0);
    Run(3, 0.1f);
    EXPECT_NEAR(node->scale.x, 1.0f, 1e-4);
    EXPECT_NEAR(other->localPosition.x, 100, 1e-3);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(UiTween, DestroyedTargetStopsQuietly) {
    bool called = false;
    auto tween = LocalMove(*node, {100, 100}, 1.0f);
    tween->OnComplete([&] { called = true; });
    Run(1, 0.5f);
    node->Destroy();
    Run(2, 0.5f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(tween->IsActive());
    // A sequence whose node is destroyed drops the rest, callbacks included.
    auto second = Node::Create("S");
    int steps = 0;
    auto sequence = MakeSequence();
    sequence->AppendCallback([&] { ++steps; });
    sequence->Append(LocalMoveY(*second, 50, 0.5f));
    sequence->AppendCallback([&] { ++steps; });
    Run(1, 0.1f);
    second.reset();  // freed, not only destroyed
    Run(10, 0.1f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(TweenManager::GetInstance().Count(), 0u);
    Node::FlushDestroyed();
}

TEST_F(UiTween, IncrementalRotationAndKillWithCompletion) {
    // The spinner: to 180 degrees in 1 s, 100 times, each loop adding 180.
    auto tween = Rotate(*node, 180, 1.0f);
    tween->SetLoops(100, LoopType::Incremental);
    Run(3, 0.5f);  // 1.5 s: half way through the second loop
    float p = Evaluate(kDefaultEase, 0.5f);
    EXPECT_NEAR(node->rotation, 180 + 180 * p, 1e-3);
    tween->Kill(true);  // jumps to the end
    EXPECT_NEAR(node->rotation, 18000, 1e-2);
    EXPECT_FALSE(tween->IsActive());

    node->scale = {1, 1};
    bool called = false;
    auto pulse = Scale(*node, 1.5f, 0.2f);
    pulse->OnComplete([&] { called = true; });
    Run(1, 0.1f);
    pulse->Kill(false);  // stopped where it is, without its callback
    Run(5, 0.1f);
    EXPECT_FALSE(called);
    EXPECT_GT(node->scale.x, 1.0f);
    EXPECT_LT(node->scale.x, 1.5f);
}

TEST_F(UiTween, JumpArcsAndReturnsToTheLine) {
    node->localPosition = {0, 0};
    LocalJump(*node, {100, 40}, 20, 1, 0.5f)->SetEase(Ease::Linear);
    Run(1, 0.25f);  // the top of the arc
    EXPECT_NEAR(node->localPosition.x, 50, 1e-3);
    EXPECT_NEAR(node->localPosition.y, 20 + 20, 1e-3);
    Run(1, 0.25f);
    EXPECT_EQ(node->localPosition, (platform::ui::Vec2{100, 40}));
}

TEST_F(UiTween, TextRevealsCharacterByCharacter) {
    auto& text = node->AddText();
    text.SetText("<color=red>一二三四</color>五六七八九十");  // 10 characters
    TextReveal(*node, 1.0f);
    EXPECT_EQ(text.VisibleText(), "");
    Run(3, 0.1f);
    EXPECT_EQ(text.VisibleText(), "一二三");
    EXPECT_FALSE(text.IsFullyVisible());
    Run(7, 0.1f);
    EXPECT_TRUE(text.IsFullyVisible());
    // Shorter than one second of reveal: at once.
    text.SetText("短");
    TextReveal(*node, 0);
    EXPECT_EQ(text.VisibleText(), "短");
}

TEST_F(UiTween, FadeAndWorldMove) {
    auto parent = Node::Create("P");
    parent->localPosition = {100, 0};
    parent->AddChild(node);
    Fade(*node, 0, 1)->SetEase(Ease::Linear);
    Move(*node, {100, 100}, 1)->SetEase(Ease::Linear);
    Run(2, 0.5f);
    EXPECT_FLOAT_EQ(node->alpha, 0);
    EXPECT_EQ(node->localPosition, (platform::ui::Vec2{0, 100}));
}

TEST_F(UiTween, TweensMadeByACallbackStartNextFrame) {
    float seen = -1;
    auto tween = LocalMoveX(*node, 10, 0.1f);
    tween->OnComplete([&] { LocalMoveX(*node, 20, 0.1f)->SetEase(Ease::Linear); seen = node->localPosition.x; });
    Run(1, 0.1f);
    EXPECT_FLOAT_EQ(seen, 10);
    EXPECT_FLOAT_EQ(node->localPosition.x, 10);
    Run(1, 0.05f);
    EXPECT_NEAR(node->localPosition.x, 15, 1e-3);
}

}  // namespace
