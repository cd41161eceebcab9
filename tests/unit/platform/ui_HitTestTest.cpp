// Hit testing: a tap reaches the topmost active button under it; a shown blocker stops it.
#include <gtest/gtest.h>

#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"

using platform::PointerEvent;
using platform::ui::Node;

namespace {

struct Listener : platform::ui::Behaviour {
    std::vector<std::string> pressed;
    bool OnButton(const std::string& parameter) override {
        pressed.push_back(parameter);
        return true;
    }
};

Node* AddButton(Node& parent, const std::string& name, float x, float y, float w, float h) {
    auto node = Node::Create(name);
    node->localPosition = {x, y};
    node->size = {w, h};
    node->AddButton().parameter = name;
    return parent.AddChild(node);
}

class UiHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dialog = Node::Create("Dialog");
        dialog->size = {720, 1280};
        dialogNode = ui.Root().AddChild(dialog);
        auto listener = std::make_shared<Listener>();
        dialogNode->AddBehaviour(listener, "Listener");
        this->listener = listener.get();
        // Two overlapping buttons at the screen centre; "top" is drawn later.
        AddButton(*dialogNode, "bottom", 0, 0, 200, 100);
        AddButton(*dialogNode, "top", 50, 0, 200, 100);
    }
    void Tap(float x, float y) {
        ui.Pointer({PointerEvent::Kind::Down, x, y});
        ui.Pointer({PointerEvent::Kind::Up, x, y});
    }

    platform::ui::UiRoot ui;
    Node* dialogNode = nullptr;
    Listener* listener = nullptr;
};

TEST_F(UiHitTest, TopmostActiveButtonTakesTheTap) {
    Tap(360, 640);  // under both
    Tap(270, 640);  // only under "bottom" (its left part)
    dialogNode->FindChild("top")->Hide();
    Tap(400, 640);
    EXPECT_EQ(listener->pressed, (std::vector<std::string>{"top", "bottom", "bottom"}));
    Tap(10, 10);  // nothing there
    EXPECT_EQ(listener->pressed.size(), 3u);
}

TEST_F(UiHitTest, ShownBlockerStopsTouchesBelowIt) {
    auto blocker = Node::Create("Blocker");
    blocker->stretch = true;
    blocker->raycastTarget = true;
    Node* shown = ui.Root().AddChild(blocker);
    EXPECT_EQ(ui.ButtonAt({360, 640}), nullptr);
    EXPECT_EQ(ui.HitTest({360, 640}), shown);
    Tap(360, 640);
    EXPECT_TRUE(listener->pressed.empty());
    shown->Hide();
    Tap(360, 640);
    EXPECT_EQ(listener->pressed, (std::vector<std::string>{"top"}));
}

TEST_F(UiHitTest, LabelInsideAButtonPassesTheTapToIt) {
    auto label = Node::Create("Label");
    label->size = {100, 40};
    label->raycastTarget = true;
    label->AddText().SetText("确定");
    dialogNode->FindChild("top")->AddChild(label);
    Tap(410, 640);  // on the label, which sits on "top"
    EXPECT_EQ(listener->pressed, (std::vector<std::string>{"top"}));
}

TEST_F(UiHitTest, DownAndUpMustMeetTheSameButton) {
    ui.Pointer({PointerEvent::Kind::Down, 270, 640});  // "bottom"
    ui.Pointer({PointerEvent::Kind::Up, 400, 640});    // "top"
    EXPECT_TRUE(listener->pressed.empty());
    dialogNode->FindChild("top")->GetButton()->interactable = false;
    Tap(400, 640);  // a disabled button swallows the tap but does nothing
    EXPECT_TRUE(listener->pressed.empty());
}

TEST_F(UiHitTest, ClipHidesChildrenOutsideItsRectangle) {
    auto clip = Node::Create("Clip");
    clip->size = {100, 100};
    clip->localPosition = {0, 300};
    clip->clipChildren = true;
    Node* clipNode = ui.Root().AddChild(clip);
    AddButton(*clipNode, "inner", 0, 0, 400, 50);  // wider than the clip
    Tap(360, 340);  // inside the clip
    Tap(500, 340);  // on the button, but outside the clip
    EXPECT_EQ(listener->pressed.size(), 0u);  // the clipped button has no listener above it
    int handled = 0;
    clipNode->FindChild("inner")->GetButton()->onClick = [&](const std::string&) { ++handled; };
    Tap(360, 340);
    Tap(500, 340);
    EXPECT_EQ(handled, 1);
}

TEST_F(UiHitTest, HandlerBubblesUpToTheNearestBehaviour) {
    auto inner = Node::Create("Inner");
    inner->size = {720, 1280};
    Node* innerNode = dialogNode->AddChild(inner);
    AddButton(*innerNode, "deep", 0, -300, 100, 100);
    Tap(360, 940);
    EXPECT_EQ(listener->pressed, (std::vector<std::string>{"deep"}));
}

}  // namespace
