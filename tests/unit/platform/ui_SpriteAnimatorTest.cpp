// The sprite-animation stand-in: clips played N times, the "complete" event, pause while hidden.
#include <gtest/gtest.h>

#include "platform/anim/SpriteAnimator.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"

using platform::anim::SpriteAnimation;
using platform::anim::SpriteAnimator;
using platform::ui::Node;

namespace {

const char* kAnimation = R"(<animation sheet="Assets/Game/Image/fx.png" cellWidth="32" cellHeight="32">
  <clip name="putongdianji" fps="10" frames="0-3" times="1"/>
  <clip name="shengchan" fps="10" frames="4,5" times="0"/>
  <clip name="back" fps="10" frames="3-1"/>
</animation>)";

TEST(UiSpriteAnimation, ParsesClipsAndRejectsBadOnes) {
    auto animation = SpriteAnimation::Parse("fx", kAnimation);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->FindClip("back")->frames, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(animation->FindClip("shengchan")->times, 0);
    EXPECT_EQ(animation->FindClip("none"), nullptr);
    EXPECT_EQ(SpriteAnimation::Parse("bad", R"(<animation sheet="x.png" cellWidth="0" cellHeight="8"/>)"), nullptr);
    EXPECT_EQ(SpriteAnimation::Parse("bad", R"(<animation sheet="x.png" cellWidth="8" cellHeight="8"><clip name="a" frames="1,,2"/></animation>)"), nullptr);
}

// Found by fuzzing: a frame range of hundreds of millions of cells filled the memory. A clip of
// more frames than any sheet holds, or with an fps that is no number, is refused.
TEST(UiSpriteAnimation, ClipsBeyondAnySheetAreRefused) {
    auto clip = [](const std::string& attributes) {
        return SpriteAnimation::Parse("fx", R"(<animation sheet="x.png" cellWidth="8" cellHeight="8"><clip name="a" )" + attributes +
                                                "/></animation>");
    };
    EXPECT_EQ(clip(R"(frames="0-711111111")"), nullptr);
    EXPECT_EQ(clip(R"(frames="0-4000,0-100")"), nullptr);
    EXPECT_EQ(clip(R"(fps="nan" frames="0-3")"), nullptr);
    auto most = clip(R"(frames="4095-0")");
    ASSERT_NE(most, nullptr);
    EXPECT_EQ(most->FindClip("a")->frames.size(), SpriteAnimation::kMaxClipFrames);
}

TEST(UiSpriteAnimation, PlaysNTimesThenReportsCompletionOnce) {
    platform::ui::UiRoot ui;
    Node* node = ui.Root().AddChild(Node::Create("Fx"));
    auto animator = std::make_shared<SpriteAnimator>();
    node->AddBehaviour(animator, SpriteAnimator::kTypeName);
    animator->SetAnimation(SpriteAnimation::Parse("fx", kAnimation));
    std::vector<std::string> completed;
    animator->AddCompleteListener([&](const std::string& name) { completed.push_back(name); });

    ASSERT_TRUE(animator->Play("putongdianji", 2));  // 4 frames at 10 fps, twice: 0.8 s
    EXPECT_EQ(animator->CurrentName(), "putongdianji");
    for (int i = 0; i < 7; ++i) ui.Update(0.1f);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(node->GetImage()->sourceRect.w, 32);
    // Hidden, it does not advance.
    node->Hide();
    for (int i = 0; i < 5; ++i) ui.Update(0.1f);
    EXPECT_TRUE(completed.empty());
    node->Show();
    ui.Update(0.1f);
    EXPECT_EQ(completed, (std::vector<std::string>{"putongdianji"}));
    EXPECT_FALSE(animator->IsPlaying());
    for (int i = 0; i < 5; ++i) ui.Update(0.1f);
    EXPECT_EQ(completed.size(), 1u);

    // The default count of a looping clip is "for ever".
    animator->Play("shengchan");
    for (int i = 0; i < 50; ++i) ui.Update(0.1f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_FALSE(animator->Play("missing"));
}

}  // namespace
