#include "ui/GameDialog.h"

#include <string>

#include "data/StaticDataInterface.h"
#include "platform/ui/Image.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"

namespace {
using Type = PlayerPropertyType;

void SetLabel(platform::ui::Node* node, const std::string& text) {
    if (node && node->GetText()) node->GetText()->SetText(text);
}

void SetFill(platform::ui::Node* node, float fraction) {
    if (node && node->GetImage()) node->GetImage()->fillAmount = fraction;
}

float Fraction(float value, float maximum) { return maximum != 0 ? value / maximum : 0.0f; }
}  // namespace

void GameDialog::Awake() {
    mGoldText = PropertyNode("mGoldText");
    mDiamondText = PropertyNode("mDiamondText");
    mHPText = PropertyNode("mHPText");
    mAttackText = PropertyNode("mAttackText");
    mDefenseText = PropertyNode("mDefenseText");
    mWorkmanText = PropertyNode("mWorkmanText");
    mPeopleText = PropertyNode("mPeopleText");
    mLevel = PropertyNode("mLevel");
    mPrestige = PropertyNode("mPrestige");
    mHP = PropertyNode("mHP");
    mAttack = PropertyNode("mAttack");
    mDefense = PropertyNode("mDefense");
    mWorkman = PropertyNode("mWorkman");
}

void GameDialog::Start() {
    MessageManager::GetInstance().AddListener(Constant::MSG_UPDATE_PROPERTY_NOTIFY, this);
    UpdateProperty();
}

void GameDialog::OnDestroy() { MessageManager::GetInstance().RemoveListenerAll(this); }

void GameDialog::MessageCallbackHandler(const std::string& route, const MessagePayload&) {
    if (route == Constant::MSG_UPDATE_PROPERTY_NOTIFY) UpdateProperty();
}

void GameDialog::UpdateProperty() {
    UserModel& user = UserModel::GetInstance();
    auto value = [&user](Type type) { return user.GetPropertyNumber(type); };
    auto share = [&value](Type current, Type maximum) {
        return Fraction(static_cast<float>(value(current)), static_cast<float>(value(maximum)));
    };
    SetLabel(mGoldText, std::to_string(value(Type::GOLD)));
    SetLabel(mDiamondText, std::to_string(value(Type::DIAMOND)));
    SetLabel(mHPText, std::to_string(value(Type::CUR_HP)));
    SetLabel(mWorkmanText, std::to_string(value(Type::CUR_WORKMAN)));
    SetLabel(mAttackText, std::to_string(value(Type::CUR_ATTACK)));
    SetLabel(mDefenseText, std::to_string(value(Type::CUR_DEFENSE)));
    SetLabel(mPeopleText, std::to_string(value(Type::CUR_PEOPLE)) + "/" + std::to_string(value(Type::PEOPLE)));

    StaticLevel& levels = StaticDataInterface::LevelInfo();
    int prestige = value(Type::PRESTIGE);
    int level = levels.GetLevel(prestige);
    SetLabel(mLevel, std::to_string(level));
    SetFill(mPrestige, Fraction(static_cast<float>(levels.GetRemExp(prestige)), static_cast<float>(levels.GetCurLevelExp(level))));

    SetFill(mHP, share(Type::CUR_HP, Type::HP));
    SetFill(mWorkman, share(Type::CUR_WORKMAN, Type::WORKMAN));
    SetFill(mAttack, share(Type::CUR_ATTACK, Type::ATTACK));
    SetFill(mDefense, share(Type::CUR_DEFENSE, Type::DEFENSE));
}

void GameDialog::ButtonEvent(const std::string&) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
}
