#pragma once
// The real renderer headless for UI tests (platform::ui::Offscreen), and the authoring tree.
#include <string>

#include "platform/ui/Offscreen.h"
#include "platform/ui/UiAssets.h"

namespace uitest {

inline platform::ui::Offscreen& Headless() {
    platform::ui::RegisterUiDecoders();
    return platform::ui::Offscreen::Get();
}

inline std::string AssetsRoot() { return std::string(TAPMARCH_SOURCE_DIR) + "/assets"; }

}  // namespace uitest
