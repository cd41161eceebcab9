#pragma once
// Helpers shared by the event widgets: what a label shows, and the click sound.
#include <string>

#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

namespace eventwidgets {

// What the label shows, without markup and cut to the revealed part; empty for a missing label
// (already logged when the widget looked it up).
inline std::string VisibleLabelText(const platform::ui::Node* label) {
    return label && label->GetText() ? label->GetText()->VisibleText() : std::string();
}

inline void PlayClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
}

}  // namespace eventwidgets
