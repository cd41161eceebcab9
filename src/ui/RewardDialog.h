#pragma once
// The reward pop-up overlay: every gain of a shown property or of a prop floats up as a small tip
// with icon, name and amount, in the floating-tip stack; gains of one kind while its tip is shown
// add up in that tip.
#include <string>

#include "platform/ui/Behaviour.h"
#include "shell/PlayerPropertyType.h"

class RewardDialog : public platform::ui::Behaviour {
public:
    void Awake() override;
    // The property's icon and display name (the player property table).
    void AddReward(PlayerPropertyType type, int count);
    // The prop's icon (IMAGE_RES_PATH_ROOT + imageId + ".png") and its looked-up name.
    void AddReward(const std::string& propID, int count);
    void AddRewardTip(const std::string& iconPath, const std::string& name, int count);

private:
    platform::ui::Node* mTipPrefab = nullptr;
};
