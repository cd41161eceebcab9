#include "play/element/ElementView.h"

#include <algorithm>

#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace ElementView {
namespace {
constexpr float kPlatePadding = 14;  // the plate beyond a long name, both ends together
}

void PinTop(platform::ui::Node* node, platform::ui::Vec2 viewSize, float inset) {
    if (node) node->localPosition.y = viewSize.y * 0.5f - node->size.y * 0.5f - inset;
}

void PinBottom(platform::ui::Node* node, platform::ui::Vec2 viewSize, float inset) {
    if (node) node->localPosition.y = -viewSize.y * 0.5f + node->size.y * 0.5f + inset;
}

void SetBarShare(platform::ui::Node* bar, float viewWidth, float share) {
    if (!bar) return;
    float width = viewWidth * std::clamp(share, 0.0f, 1.0f);
    bar->size.x = width;
    bar->localPosition.x = -viewWidth * 0.5f + width * 0.5f;
}

void LayoutName(platform::ui::Node* view, platform::ui::Node* nameText, bool centred, float topUsed) {
    if (!view || !nameText) return;
    platform::ui::Node* plate = view->FindChild("NamePlate");
    // Names are a few characters; let them run a little past a narrow view rather than be cut.
    const float longest = std::max(view->size.x + 24.0f, 96.0f);
    // The name's box and its plate span the view, or the name with a margin for the plate's
    // rounded ends when it is longer: one width and one centre, so the letters stand on the
    // plate's middle and never on the map's ground.
    float width = view->size.x;
    if (const platform::ui::Text* label = nameText->GetText())
        width = std::max(width, std::min(platform::ui::TextPictureSize(*label, 1).x + kPlatePadding, longest));
    nameText->size.x = width;
    if (plate) plate->size.x = width;
    // A name wider than the view moves sideways to stay inside the child map (the view's
    // parent), where the map area would clip it.
    float nameX = 0;
    if (const platform::ui::Node* area = view->Parent(); area && area->size.x >= width) {
        const float half = width * 0.5f, edge = area->size.x * 0.5f;
        nameX = std::clamp(0.0f, -edge - view->localPosition.x + half, edge - view->localPosition.x - half);
    }
    if (centred) {
        nameText->localPosition = {nameX, 0};
        if (plate) plate->localPosition = {nameX, 0};
        return;
    }
    if (plate) plate->localPosition.x = nameX;
    nameText->localPosition.x = nameX;
    PinBottom(nameText, view->size, 2);
    PinBottom(plate, view->size, 2);
    float bottomUsed = plate ? plate->size.y + 2 : 0;
    if (platform::ui::Node* icon = view->FindChild("Icon")) icon->localPosition.y = (bottomUsed - topUsed) * 0.5f;
}

void LayoutRow(platform::ui::Node* row, platform::ui::Node* icon, platform::ui::Node* label, float viewWidth) {
    if (!row) return;
    constexpr float kMargin = 4, kGap = 3;
    row->size.x = std::max(viewWidth - 2 * kMargin, 0.0f);
    float left = -row->size.x * 0.5f + kGap;
    if (icon) {
        icon->localPosition.x = left + icon->size.x * 0.5f;
        left += icon->size.x + kGap;
    }
    if (label) {
        label->size.x = std::max(row->size.x * 0.5f - left - kGap, 0.0f);
        label->localPosition.x = left + label->size.x * 0.5f;
    }
}

}  // namespace ElementView
