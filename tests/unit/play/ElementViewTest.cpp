#include <gtest/gtest.h>

#include "../platform/ui_Headless.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "play/element/ElementView.h"

using platform::ui::Node;

namespace {
struct NamedView {
    std::shared_ptr<Node> area = Node::Create("ChildMap");
    Node* view = nullptr;
    Node* plate = nullptr;
    Node* name = nullptr;

    explicit NamedView(const std::string& text) {
        area->size = {700, 900};
        view = area->AddChild(Node::Create("Element"));
        view->size = {90, 90};
        plate = view->AddChild(Node::Create("NamePlate"));
        plate->size = {103, 24};
        name = view->AddChild(Node::Create("Name"));
        name->size = {120, 24};
        platform::ui::Text& label = name->AddText();
        label.SetText(text);
        label.fontSize = 18;
        label.wrap = false;
        label.fit = true;
    }
};
}  // namespace

// The name and its plate span the view under a short name, and a long name with a margin; the
// name stays on the plate's middle, also where the plate moves in from the child map's side.
TEST(ElementView, TheNameStandsOnTheMiddleOfItsPlate) {
    uitest::Headless();
    NamedView shortName("树木");
    ElementView::LayoutName(shortName.view, shortName.name, false);
    EXPECT_FLOAT_EQ(shortName.plate->size.x, 90);
    EXPECT_FLOAT_EQ(shortName.name->size.x, 90);
    EXPECT_FLOAT_EQ(shortName.plate->localPosition.x, 0);
    EXPECT_FLOAT_EQ(shortName.name->localPosition.x, 0);

    // A name that fits the view's width, on a view against the map's side: nothing moves.
    NamedView atTheSide("往东 山林");
    atTheSide.view->size.x = 100;
    atTheSide.view->localPosition.x = 350 - 50;
    ElementView::LayoutName(atTheSide.view, atTheSide.name, false);
    ASSERT_LT(platform::ui::TextPictureSize(*atTheSide.name->GetText(), 1).x, 85) << "the fixture's name must fit the view";
    EXPECT_FLOAT_EQ(atTheSide.plate->localPosition.x, 0);
    EXPECT_FLOAT_EQ(atTheSide.name->localPosition.x, 0);

    NamedView longName("往东 猎户小屋");
    longName.view->localPosition.x = 350 - 45;  // against the child map's right side
    ElementView::LayoutName(longName.view, longName.name, false);
    const float drawn = platform::ui::TextPictureSize(*longName.name->GetText(), 1).x;
    ASSERT_GT(drawn, 90) << "the fixture's name must be longer than the view";
    EXPECT_GT(longName.plate->size.x, drawn) << "a margin at both ends";
    EXPECT_FLOAT_EQ(longName.plate->size.x, longName.name->size.x);
    EXPECT_FLOAT_EQ(longName.plate->localPosition.x, longName.name->localPosition.x) << "the plate moves with the name";
    EXPECT_LT(longName.name->localPosition.x, 0) << "moved in from the map's side";
    EXPECT_LE(longName.view->localPosition.x + longName.plate->localPosition.x + longName.plate->size.x / 2, 350);
}
