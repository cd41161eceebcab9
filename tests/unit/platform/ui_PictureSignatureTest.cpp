// The picture summary that decides whether a frame is drawn: it changes with what shows on
// screen and stays equal for changes that move nothing by a whole pixel.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Node.h"
#include "platform/ui/PictureSignature.h"

using platform::ui::Node;
using platform::ui::PictureSignature;

namespace {

// Builds a small tree of a panel with a bar and a label, makes one change in it and checks whether
// the summary of the whole tree changes too. The root keeps the tree alive, and the plain pointers
// let a case reach the node it changes. The summary is taken before and after the change, and
// whether the two differ is compared with what the case expects.
struct Scene {
    std::shared_ptr<Node> root = Node::Create("root");
    Node* bar;
    Node* label;
    Node* panel;

    Scene() {
        root->size = {720, 1280};
        panel = root->AddChild(Node::Create("panel"));
        panel->size = {200, 100};
        panel->AddImage().color = {10, 20, 30, 255};
        bar = panel->AddChild(Node::Create("bar"));
        bar->size = {120, 16};
        bar->AddImage().fillMethod = platform::ui::FillMethod::Horizontal;
        // Half of 120 pixels puts the bar's end at 60. Adding 0.1 / 120 moves it to 60.1, which is
        // still pixel 60, while adding 1 / 120 moves it to 61.
        bar->GetImage()->fillAmount = 0.5f;
        label = panel->AddChild(Node::Create("label"));
        label->size = {100, 30};
        label->AddText().SetText("00:59");
    }
};

TEST(PictureSignature, ChangesWithWhatShowsAndOnlyWithThat) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool changesPicture;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"a move below half a pixel", [](Scene& s) { s.panel->localPosition.x += 0.3f; }, false},
        {"a bar filling by a tenth of a pixel", [](Scene& s) { s.bar->GetImage()->fillAmount += 0.1f / 120; }, false},
        {"a move by a pixel", [](Scene& s) { s.panel->localPosition.x += 1; }, true},
        {"a bar filling by a pixel", [](Scene& s) { s.bar->GetImage()->fillAmount += 1.0f / 120; }, true},
        {"a timer text", [](Scene& s) { s.label->GetText()->SetText("00:58"); }, true},
        {"a text colour", [](Scene& s) { s.label->GetText()->color.g = 0; }, true},
        {"a reveal", [](Scene& s) { s.label->GetText()->maxVisibleUnits = 2; }, true},
        {"a fade", [](Scene& s) { s.panel->alpha = 0.5f; }, true},
        {"a tint", [](Scene& s) { s.panel->GetImage()->color.r = 11; }, true},
        {"a hidden node", [](Scene& s) { s.label->Hide(); }, true},
        {"a new node (a dialog)", [](Scene& s) { s.root->AddChild(Node::Create("dialog"))->size = {10, 10}; }, true},
        {"a rotation", [](Scene& s) { s.panel->rotation = 5; }, true},
        // A tiled block whose neighbour opens keeps its rectangle but draws other borders.
        {"a tiled image's borders", [](Scene& s) { s.panel->GetImage()->tileEdges = platform::ui::kTileLeft; }, true},
        {"a tiled image's offset", [](Scene& s) { s.panel->GetImage()->tileOffset.x = 8; }, true},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps one change from leaking into the next, where it would
        // shift the starting values.
        Scene scene;
        uint64_t before = PictureSignature::Of(*scene.root);
        // An unchanged tree must give the same value twice, or the comparison below would report
        // differences that the change did not make.
        EXPECT_EQ(PictureSignature::Of(*scene.root), before) << "a second summary of the same tree";
        c.change(scene);
        EXPECT_EQ(PictureSignature::Of(*scene.root) != before, c.changesPicture) << c.what;
    }
}

}  // namespace
