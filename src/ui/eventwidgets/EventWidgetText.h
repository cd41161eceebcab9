#pragma once
// Label helpers shared by the event widgets; a missing label (already logged when the widget
// looked it up) is skipped.
#include <string>

#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"

namespace eventwidgets {

inline void SetLabel(platform::ui::Node* label, const std::string& text) {
    if (label && label->GetText()) label->GetText()->SetText(text);
}

// What the label shows, without markup and cut to the revealed part.
inline std::string LabelText(const platform::ui::Node* label) {
    return label && label->GetText() ? label->GetText()->VisibleText() : std::string();
}

inline void PlayClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
}

}  // namespace eventwidgets
