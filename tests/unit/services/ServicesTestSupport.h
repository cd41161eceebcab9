#pragma once
// A small world for the platform services: the scheduler and a UI root ticked frame by frame,
// templates read from the authoring tree, and the services' overlays on the root.
#include <string>

#include "../platform/ui_Headless.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "services/OverlayLayer.h"
#include "services/ServicesStartup.h"
#include "shell/SchedulerManager.h"

namespace testsupport {

class ServicesWorld {
public:
    ServicesWorld() {
        uitest::Headless();
        platform::ui::UiAssets::GetInstance().UseLooseFiles(uitest::AssetsRoot());
        RegisterServicesBehaviours();
        SchedulerManager::GetInstance().Init();
        OverlayLayer::Set([this] { return &ui.Root(); });
    }
    ~ServicesWorld() { OverlayLayer::Set(nullptr); }
    ServicesWorld(const ServicesWorld&) = delete;
    ServicesWorld& operator=(const ServicesWorld&) = delete;

    // Runs frames as the game does: the scheduler, then the UI (behaviours, removals).
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            SchedulerManager::GetInstance().Update(dt);
            ui.Update(dt);
        }
    }
    void Seconds(float seconds, float dt = 1.0f / 60) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // The shown child of the root with that name, or nullptr.
    platform::ui::Node* Overlay(const std::string& name) {
        platform::ui::Node* node = ui.Root().FindChild(name);
        return node && !node->IsDestroyed() ? node : nullptr;
    }

    // A tap (down and up) on the centre of the node, through the real hit testing.
    void Tap(platform::ui::Node* node) {
        platform::RectF rect = node->ScreenRect();
        float x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
        ui.Pointer({platform::PointerEvent::Kind::Down, x, y});
        ui.Pointer({platform::PointerEvent::Kind::Up, x, y});
    }

    platform::ui::UiRoot ui;
};

}  // namespace testsupport
