#pragma once
// The reward pop-up overlay: every gain of a shown property or of a prop floats up as a small tip
// with icon, name and amount. The icon and name of a property or prop come from the player
// model's tables through an IRewardInfoSource, which the game registers at start-up.
#include <string>

#include "platform/ui/Behaviour.h"
#include "shell/PlayerPropertyType.h"

class IRewardInfoSource {
public:
    virtual ~IRewardInfoSource() = default;
    // The icon path and display name of a property, or of a prop by id; false when unknown.
    virtual bool PropertyInfo(PlayerPropertyType type, std::string& iconPath, std::string& name) = 0;
    virtual bool PropInfo(const std::string& propId, std::string& iconPath, std::string& name) = 0;
};

class RewardDialog : public platform::ui::Behaviour {
public:
    static void SetInfoSource(IRewardInfoSource* source);

    void Awake() override;
    void AddReward(PlayerPropertyType type, int count);
    void AddReward(const std::string& propID, int count);
    void AddRewardTip(const std::string& iconPath, const std::string& name, int count);

private:
    platform::ui::Node* mTipPrefab = nullptr;
};
