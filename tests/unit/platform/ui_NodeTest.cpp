// The node tree: paths, cloning with behaviours, deferred destroy, draw order.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/ui/Behaviour.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRoot.h"
#include "ui_Headless.h"

using platform::ui::Behaviour;
using platform::ui::BehaviourRegistry;
using platform::ui::Node;

namespace {

// Records its own lifecycle calls for the tests below. The two static counters are shared by every
// Probe in the process and are not reset, so a test must compare them with a value it read
// earlier; starts and updates belong to one instance.
struct Probe : Behaviour {
    static inline int awakened = 0, destroyed = 0;
    Node* label = nullptr;
    int starts = 0, updates = 0;
    void Awake() override {
        ++awakened;
        // The lookup runs while waking, so label shows which tree the behaviour belonged to at
        // that moment.
        label = PropertyNode("label");
    }
    void Start() override { ++starts; }
    void Update(float) override { ++updates; }
    void OnDestroy() override { ++destroyed; }
};

// Builds Root with the children Panel and Other, and Label under Panel. Label sits one level down
// so that a path, a deep search and a direct-child lookup give different answers.
std::shared_ptr<Node> Tree() {
    auto root = Node::Create("Root");
    auto panel = Node::Create("Panel");
    auto label = Node::Create("Label");
    label->AddText().SetText("金币");
    panel->AddChild(label);
    root->AddChild(panel);
    root->AddChild(Node::Create("Other"));
    return root;
}

TEST(UiNode, FindsByNamePathAndDepth) {
    auto root = Tree();
    // Two failed lookups would also compare equal, so the next check has to rule out null.
    EXPECT_EQ(root->Find("Panel/Label"), root->FindDeep("Label"));
    EXPECT_NE(root->Find("Panel/Label"), nullptr);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root->Find("Label"), nullptr);  // a path starts at the direct children
    EXPECT_EQ(root->FindChild("Other")->Name(), "Other");
    // Path() starts with the root's own name, while the argument to Find leaves it out.
    EXPECT_EQ(root->Find("Panel/Label")->Path(), "Root/Panel/Label");
    // An empty path names the node the search starts from.
    EXPECT_EQ(root->Find(""), root.get());
}

TEST(UiNode, CloneCopiesTreeAndMakesFreshBehaviours) {
    BehaviourRegistry::GetInstance().Register<Probe>("Probe");
    auto root = Tree();
    root->Find("Panel")->localPosition = {10, 20};
    // The property holds a path, not a pointer, which lets each copy resolve it within its own
    // tree.
    root->AddBehaviourSpec({"Probe", {{"label", "Panel/Label"}}});
    root->InstantiateBehaviours();
    // Read after the original has woken, so the one extra awakening expected below can only come
    // from Clone.
    int awakenedBefore = Probe::awakened;

    auto copy = root->Clone();
    EXPECT_EQ(Probe::awakened, awakenedBefore + 1);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Find("Panel")->localPosition, (platform::ui::Vec2{10, 20}));
    auto* original = root->GetBehaviour<Probe>();
    auto* cloned = copy->GetBehaviour<Probe>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    // The clone's behaviour looked up the clone's widget, not the original's.
    EXPECT_EQ(cloned->label, copy->Find("Panel/Label"));
    copy->Find("Panel/Label")->GetText()->SetText("changed");
    EXPECT_EQ(root->Find("Panel/Label")->GetText()->GetText(), "金币");
}

TEST(UiNode, DestroyWaitsForTheEndOfTheFrame) {
    BehaviourRegistry::GetInstance().Register<Probe>("Probe");
    platform::ui::UiRoot ui;
    auto panel = Node::Create("Panel");
    panel->AddBehaviourSpec({"Probe", {}});
    panel->InstantiateBehaviours();
    // Once panel is reset, the tree holds the node and the test merely watches it. A strong
    // reference kept here would make the expired() check at the end fail.
    std::weak_ptr<Node> weak = panel;
    ui.Root().AddChild(panel);
    panel.reset();
    ui.Update(0.016f);
    // A raw pointer into the node: it is good only until the update that removes the panel, so
    // both counts are read before then.
    auto* probe = weak.lock()->GetBehaviour<Probe>();
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 1);

    int destroyedBefore = Probe::destroyed;
    // Destroy only marks the node. The next Update calls OnDestroy, takes the node out of its
    // parent and lets go of it.
    weak.lock()->Destroy();
    // Still in the tree and readable during this frame, but no longer updated or drawn.
    EXPECT_NE(ui.Root().FindChild("Panel"), nullptr);
    EXPECT_TRUE(weak.lock()->IsDestroyed());
    EXPECT_FALSE(weak.lock()->ActiveInHierarchy());
    ui.Update(0.016f);
    EXPECT_EQ(Probe::destroyed, destroyedBefore + 1);
    EXPECT_EQ(ui.Root().FindChild("Panel"), nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST(UiNode, ChildOrderIsDrawOrder) {
    auto& headless = uitest::Headless();
    platform::ui::UiRoot ui;
    auto red = Node::Create("Red");
    red->size = {100, 100};
    red->AddImage().color = {255, 0, 0, 255};
    auto blue = Node::Create("Blue");
    blue->size = {100, 100};
    blue->AddImage().color = {0, 0, 255, 255};
    ui.Root().AddChild(red);
    ui.Root().AddChild(blue);

    // Clears before each drawing, so a colour left from the previous frame cannot satisfy a check.
    // Both squares lie centred on the screen, so (360, 640) is covered by each of them.
    auto centre = [&] {
        headless.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(headless.GetRenderer());
        return headless.Pixel(360, 640);
    };
    EXPECT_EQ(centre().b, 255);  // the last child is on top
    red->SetAsLastSibling();
    EXPECT_EQ(centre().r, 255);
    red->Hide();
    EXPECT_EQ(centre().b, 255);
    // Hiding red uncovers blue but does not move red: it keeps index 1, where SetAsLastSibling put
    // it.
    EXPECT_EQ(ui.Root().Child(1), red.get());
}

TEST(UiNode, FillsBlendByTheirAlphaAndTheirParents) {
    auto& headless = uitest::Headless();
    platform::ui::UiRoot ui;
    auto parent = Node::Create("Parent");
    auto shade = Node::Create("Shade");  // small: drawn from its own texture
    shade->size = {100, 100};
    shade->AddImage().color = {255, 0, 0, 128};
    auto big = Node::Create("Big");  // full-screen: filled directly
    big->localPosition = {0, 0};
    big->stretch = true;
    big->AddImage().color = {0, 0, 255, 255};
    parent->size = {720, 1280};
    parent->AddChild(big);
    parent->AddChild(shade);
    ui.Root().AddChild(parent);
    auto frame = [&] {
        headless.GetRenderer().Clear({0, 0, 0, 255});
        ui.Render(headless.GetRenderer());
    };
    frame();
    // The shade spans x 310 to 410 and y 590 to 690, so (100, 100) shows the big fill alone.
    platform::Color centre = headless.Pixel(360, 640), edge = headless.Pixel(100, 100);
    // Red at alpha 128 over opaque blue gives about 128 red and leaves 255 - 128 = 127 blue.
    EXPECT_NEAR(centre.r, 128, 2);
    EXPECT_NEAR(centre.b, 127, 2);
    EXPECT_EQ(edge.b, 255);
    parent->alpha = 0.5f;  // a fading parent
    frame();
    EXPECT_NEAR(headless.Pixel(100, 100).b, 128, 2);
    // The parent's alpha multiplies the shade's own: 128 * 0.5 = 64 red.
    EXPECT_NEAR(headless.Pixel(360, 640).r, 64, 3);
    shade->GetImage()->color = {0, 255, 0, 255};  // a new colour makes a new texture
    shade->size = {50, 50};
    parent->alpha = 1;
    frame();
    EXPECT_EQ(headless.Pixel(360, 640).g, 255);
    // At 50 wide the shade ends at x = 385, so x = 400 must show blue again, with no green.
    EXPECT_EQ(headless.Pixel(360 + 40, 640).g, 0);
}

// An opaque picture drawn unfaded and unturned is copied without blending; faded it still lets
// what is behind show through, and turned its corners stay clear.
TEST(UiNode, OpaquePicturesCoverFadedOnesBlendTurnedOnesKeepTheirCorners) {
    auto& headless = uitest::Headless();
    platform::ui::UiRoot ui;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pixels, nullptr);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 200, 0, 255));
    auto sprite = std::make_shared<platform::ui::Sprite>(pixels);
    auto node = Node::Create("Green");
    node->size = {100, 100};
    node->AddImage().SetOverrideSprite(sprite);
    ui.Root().AddChild(node);
    auto frame = [&] {
        // The background is red and the picture pure green, so the red channel tells how much
        // shows through: 0 when covered, about 100 at half alpha.
        headless.GetRenderer().Clear({200, 0, 0, 255});
        ui.Render(headless.GetRenderer());
        return headless.Pixel(360, 640);
    };
    platform::Color covered = frame();
    EXPECT_TRUE(sprite->Opaque());
    EXPECT_EQ(covered.r, 0);
    EXPECT_EQ(covered.g, 200);
    node->alpha = 0.5f;
    platform::Color faded = frame();
    EXPECT_NEAR(faded.r, 100, 3);
    EXPECT_NEAR(faded.g, 100, 3);
    node->alpha = 1;
    node->rotation = 45;
    EXPECT_EQ(frame().g, 200);
    // The point lies 49 left and 49 up from the centre, inside the unturned box. Turned by 45
    // degrees, the square reaches only where the two offsets add up to about 71, and 49 + 49 = 98
    // is beyond that.
    EXPECT_EQ(headless.Pixel(360 - 49, 640 - 49).r, 200) << "a corner of the turned picture's box";

    SDL_Surface* holed = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(holed, nullptr);
    SDL_FillRect(holed, nullptr, SDL_MapRGBA(holed->format, 0, 200, 0, 255));
    SDL_Rect hole{3, 3, 1, 1};
    // SDL_FillRect overwrites pixels without blending, so this one really becomes clear. A single
    // such pixel is enough for the sprite not to count as opaque.
    SDL_FillRect(holed, &hole, SDL_MapRGBA(holed->format, 0, 0, 0, 0));
    auto translucent = std::make_shared<platform::ui::Sprite>(holed);
    node->rotation = 0;
    node->GetImage()->SetOverrideSprite(translucent);
    frame();
    EXPECT_FALSE(translucent->Opaque());
    // Source pixel 3 covers 30 to 40 in the enlarged picture, so offset 35 from the box's corner
    // at (310, 590) samples its middle.
    EXPECT_EQ(headless.Pixel(360 - 50 + 35, 640 - 50 + 35).r, 200) << "the clear pixel, drawn ten times its size";
}

TEST(UiNode, ClipNodeClipsWhatItsChildrenDraw) {
    auto& headless = uitest::Headless();
    platform::ui::UiRoot ui;
    auto clip = Node::Create("Clip");
    clip->size = {100, 100};
    clip->clipChildren = true;
    auto wide = Node::Create("Wide");
    wide->size = {400, 50};
    wide->AddImage().color = {0, 255, 0, 255};
    clip->AddChild(wide);
    ui.Root().AddChild(clip);
    headless.GetRenderer().Clear({0, 0, 0, 255});
    ui.Render(headless.GetRenderer());
    EXPECT_EQ(headless.Pixel(360, 640).g, 255);  // inside the clip
    EXPECT_EQ(headless.Pixel(450, 640).g, 0);    // drawn by the child, but outside the clip
    // Without the clip the same pixel turns green, which proves that the child reaches x = 450 and
    // that the clip alone kept it black.
    clip->clipChildren = false;
    headless.GetRenderer().Clear({0, 0, 0, 255});
    ui.Render(headless.GetRenderer());
    EXPECT_EQ(headless.Pixel(450, 640).g, 255);
}

TEST(UiNode, WorldPositionFollowsParentsAndScale) {
    auto root = Node::Create("Root");
    auto parent = Node::Create("Parent");
    parent->localPosition = {100, 50};
    parent->scale = {2, 2};
    auto child = Node::Create("Child");
    child->localPosition = {10, -5};
    child->size = {20, 10};
    parent->AddChild(child);
    root->AddChild(parent);
    // The parent's scale applies to the child's offset: 100 + 10 * 2 = 120 and 50 - 5 * 2 = 40.
    EXPECT_EQ(child->WorldPosition(), (platform::ui::Vec2{120, 40}));
    // World y points up and screen y down, both measured from the centre of a 720 x 1280 screen:
    // 360 + 120 = 480 and 640 - 40 = 600.
    platform::RectF rect = child->ScreenRect();  // 40 x 20 centred at screen (480, 600)
    EXPECT_FLOAT_EQ(rect.x, 460);
    EXPECT_FLOAT_EQ(rect.y, 590);
    EXPECT_FLOAT_EQ(rect.w, 40);
    child->SetWorldPosition({0, 0});
    // Setting a world position undoes the parent's offset and then its scale: (0 - 100) / 2 = -50
    // and (0 - 50) / 2 = -25.
    EXPECT_EQ(child->localPosition, (platform::ui::Vec2{-50, -25}));
}

}  // namespace
