/*
 * Draws the countdown over an element: ShowLeft reveals the node when needed, places the badge at
 * the start of a showing and rewrites the label when the whole second changes. mShownSeconds
 * carries that state between calls, with -1 meaning that no time has been written since the last
 * HideLook.
 */
#include "play/ElementCoolDown.h"

#include <cstdio>

#include "platform/ui/Node.h"
#include "shell/Utils.h"

void ElementCoolDown::Awake() {
    mBadge = PropertyNode("mBadge");
    mTime = PropertyNode("mTime");
}

std::string ElementCoolDown::ClockText(int64_t seconds) {
    auto s = static_cast<long long>(seconds < 0 ? 0 : seconds);
    char text[32];
    // Hours appear from 3600 seconds on: 596 gives 09:56, 3725 gives 1:02:05.
    if (s < 3600) std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    else std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
    return text;
}

void ElementCoolDown::ShowLeft(float secondsLeft) {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    if (!node->ActiveSelf()) {
        node->Show();
        node->SetAsLastSibling();  // over the kind's own widgets
    }
    if (mShownSeconds < 0) PlaceBadge();  // once a showing, over the view as laid out by then
    const int64_t seconds = Utils::WholeSecondsLeft(secondsLeft);
    if (seconds == mShownSeconds || !mTime || !mTime->GetText()) return;
    mShownSeconds = seconds;
    mTime->GetText()->SetText(ClockText(seconds));
}

void ElementCoolDown::PlaceBadge() {
    const platform::ui::Node* view = GetNode() ? GetNode()->Parent() : nullptr;
    if (!mBadge || !view) return;
    // A name plate pinned to the bottom leaves the part above it, where the picture is.
    const platform::ui::Node* plate = view->FindChild("NamePlate");
    float y = 0;
    // Half way between the top edges of view and plate: a view 200 high with a plate 40 high at y
    // -80 gives (100 - 80 + 20) / 2 = 20.
    if (plate && plate->ActiveSelf() && plate->localPosition.y < 0)
        y = (view->size.y / 2 + plate->localPosition.y + plate->size.y / 2) / 2;
    mBadge->localPosition.y = y;
}

void ElementCoolDown::HideLook() {
    if (platform::ui::Node* node = GetNode()) node->Hide();
    // Makes the next showing place the badge and write the label again, even for the same second.
    mShownSeconds = -1;
}

bool ElementCoolDown::IsShown() const { return GetNode() && GetNode()->ActiveSelf(); }

std::string ElementCoolDown::TimeText() const { return platform::ui::LabelText(mTime); }
