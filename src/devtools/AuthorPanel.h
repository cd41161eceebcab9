#pragma once
// The inspector overlay (AuthorPanel.prefab), a view of DevTools: a header with the frame and the
// device clock, five pages (variables, elements, events, log, player) refreshed four times a
// second, the time travel and reset buttons, the typed command line and the last result.
#include <string>

#include "platform/ui/Behaviour.h"

class AuthorPanel : public platform::ui::Behaviour {
public:
    // The shown (not destroyed) overlay under layer, or nullptr.
    static AuthorPanel* Find(const platform::ui::Node& layer);

    void Awake() override;
    void Update(float dt) override;
    bool OnButton(const std::string& parameter) override;

private:
    void Refresh();

    platform::ui::Node* header = nullptr;
    platform::ui::Node* body = nullptr;
    platform::ui::Node* console = nullptr;
    platform::ui::Node* result = nullptr;
    platform::ui::Node* tabs = nullptr;
    float mSinceRefresh = 1.0f;
};
