#pragma once
// The local advertising network's banner strip (AdBanner.prefab): it stays on top of the screens
// the game opens after it, as a platform banner view would.
#include "platform/ui/Behaviour.h"

class AdBanner : public platform::ui::Behaviour {
public:
    void Update(float dt) override;
};
