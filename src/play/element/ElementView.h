#pragma once
// Placing the widgets of an element view once the child map has sized it: strips pinned to the
// top or bottom edge, bars that shrink toward their left end, the name plate under the name.
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Node;
}

namespace ElementView {
// Centres the node vertically inset pixels below the view's top edge (or above its bottom edge).
void PinTop(platform::ui::Node* node, platform::ui::Vec2 viewSize, float inset);
void PinBottom(platform::ui::Node* node, platform::ui::Vec2 viewSize, float inset);
// A bar of the view's width times share, its left end at the view's left edge.
void SetBarShare(platform::ui::Node* bar, float viewWidth, float share);
// The name label and its plate ("NamePlate", a sibling) at the bottom, or both in the middle
// when the element centres its name; both span the view, or a longer name, on one centre. A name
// wider than the view is moved sideways, with its plate, to stay inside the child map (the view's
// parent).
// The icon sits in the middle of the room the plate leaves below the top strip of topUsed pixels
// (bars, time texts).
void LayoutName(platform::ui::Node* view, platform::ui::Node* nameText, bool centred, float topUsed = 0);
// A row of an icon and a label on a plate, spanning the view less a margin, its icon at the left.
void LayoutRow(platform::ui::Node* row, platform::ui::Node* icon, platform::ui::Node* label, float viewWidth);
}  // namespace ElementView
