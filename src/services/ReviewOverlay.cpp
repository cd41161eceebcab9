/*
 * Turns button parameters into a star rating and hands the result to the bound manager. Awake
 * finds the nodes and paints the unrated state; a star tap stores the rating and repaints, and
 * submit or later ends the overlay through OnOverlayEnded.
 */
#include "services/ReviewOverlay.h"

#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "services/ReviewManager.h"

namespace {
const platform::Color kStarOn{255, 200, 40, 255};
const platform::Color kStarOff{90, 90, 90, 255};
}  // namespace

void ReviewOverlay::Awake() {
    stars = PropertyNode("stars");
    submitBtn = PropertyNode("submitBtn");
    laterBtn = PropertyNode("laterBtn");
    ShowStars();
}

platform::ui::Node* ReviewOverlay::ButtonNode(const std::string& parameter) const {
    if (parameter == "submit") return submitBtn;
    if (parameter == "later") return laterBtn;
    return stars ? stars->FindChild(parameter) : nullptr;  // star nodes are named like their parameter
}

void ReviewOverlay::ShowStars() {
    // A rating of 3 lights star1 to star3; missing nodes are skipped.
    if (stars)
        for (int n = 1; n <= kMaxStars; ++n)
            if (platform::ui::Node* star = stars->FindChild("star" + std::to_string(n)); star && star->GetImage())
                star->GetImage()->color = n <= mStars ? kStarOn : kStarOff;
    if (submitBtn && submitBtn->GetButton()) submitBtn->GetButton()->interactable = CanSubmit();
    if (submitBtn && submitBtn->GetImage()) submitBtn->GetImage()->color = CanSubmit() ? kStarOn : kStarOff;
}

bool ReviewOverlay::OnButton(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    // "star4" gives 4; "star0", "star6" and "star10" fall through and are not handled. The '5'
    // here has to follow kMaxStars.
    if (parameter.rfind("star", 0) == 0 && parameter.size() == 5 && parameter[4] >= '1' && parameter[4] <= '5') {
        mStars = parameter[4] - '0';
        ShowStars();
        return true;
    }
    if ((parameter == "submit" && CanSubmit()) || parameter == "later") {
        // Zero tells the manager the review was put off. It destroys this overlay's node, so
        // nothing here may use members afterwards.
        if (mManager) mManager->OnOverlayEnded(parameter == "submit" ? mStars : 0);
        return true;
    }
    return false;
}
