#pragma once
// Where the player model shows a gain: the reward pop-up belongs to the user interface, which sits
// above the player model, so it implements this and registers itself when it is created. With
// nothing registered (headless start-up, tests) gains are simply not shown.
#include <string>

#include "shell/PlayerPropertyType.h"

class IRewardPresenter {
public:
    virtual ~IRewardPresenter() = default;
    virtual void AddRewardDialog(PlayerPropertyType type, int count) = 0;
    virtual void AddRewardDialog(const std::string& propID, int count) = 0;

    static IRewardPresenter* Get();
    static void SetInstance(IRewardPresenter* presenter);
};
