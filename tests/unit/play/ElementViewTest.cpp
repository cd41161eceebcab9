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

// The plate spans the view under a short name, and under a long one as much of the name as shows.
TEST(ElementView, ThePlateSpansTheViewOrALongerName) {
    uitest::Headless();
    NamedView shortName("树木");
    ElementView::LayoutName(shortName.view, shortName.name, false);
    EXPECT_FLOAT_EQ(shortName.plate->size.x, 90);
    EXPECT_FLOAT_EQ(shortName.plate->localPosition.x, 0);

    NamedView longName("往东 猎户小屋");
    longName.view->localPosition.x = 350 - 45;  // against the child map's right side
    ElementView::LayoutName(longName.view, longName.name, false);
    const float drawn = platform::ui::TextPictureSize(*longName.name->GetText(), 1).x;
    ASSERT_GT(drawn, 90) << "the fixture's name must be longer than the view";
    EXPECT_GE(longName.plate->size.x, std::min(drawn, longName.name->size.x));
    EXPECT_LE(longName.plate->size.x, longName.name->size.x);
    EXPECT_FLOAT_EQ(longName.plate->localPosition.x, longName.name->localPosition.x) << "the plate moves with the name";
    EXPECT_LT(longName.name->localPosition.x, 0) << "moved in from the map's side";
}
