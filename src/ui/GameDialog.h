#pragma once
// The main screen's dialog: the property bar over the map area and the tab bar of
// GameDialog.prefab. It shows the player's values and redraws them when a property changes.
#include "shell/IMessageHandler.h"
#include "ui/BaseDialog.h"

class GameDialog : public BaseDialog, public IMessageHandler {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ButtonEvent(const std::string& parameter) override;
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override;

    // Redraws the top bar from the player model.
    void UpdateProperty();

private:
    platform::ui::Node* mGoldText = nullptr;
    platform::ui::Node* mDiamondText = nullptr;
    platform::ui::Node* mHPText = nullptr;
    platform::ui::Node* mAttackText = nullptr;
    platform::ui::Node* mDefenseText = nullptr;
    platform::ui::Node* mWorkmanText = nullptr;
    platform::ui::Node* mPeopleText = nullptr;
    platform::ui::Node* mLevel = nullptr;
    platform::ui::Node* mPrestige = nullptr;
    platform::ui::Node* mHP = nullptr;
    platform::ui::Node* mAttack = nullptr;
    platform::ui::Node* mDefense = nullptr;
    platform::ui::Node* mWorkman = nullptr;
};
