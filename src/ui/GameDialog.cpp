/*
 * Drives the main screen: the player's values, the story goal, and the tabs that slide between
 * battle, bag and warehouse. Messages reach MessageCallbackHandler, which brings the five shown
 * troop values and the user model into line and redraws through UpdateProperty. Buttons reach
 * OnButton and lead to an explanation bubble, another dialog or SwitchTab. The shown values are
 * floats, since they carry fractions of a recovery that the model's integers cannot hold.
 * IsCreateDialog locks the tabs from SwitchTab until OnSlideEnd records the new page.
 */
#include "ui/GameDialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "events/EventExecManager.h"
#include "events/IEventWidgetHost.h"
#include "map/StoryProgress.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "shell/Config.h"
#include "shell/GameConfig.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"
#include "shell/Utils.h"
#include "ui/DialogManager.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"
#include "ui/eventwidgets/WidgetControllerBubble.h"

using platform::ui::Node;

namespace {
using Type = PlayerPropertyType;

constexpr const char* kNotOpenYet = "随后续主线剧情开放";
constexpr const char* kAlreadyInMainCity = "你已经在主城了";

// The model's fields behind the five shown values, in the order of GameDialog::ShownTroops.
struct TroopFields {
    int32_t UserModel::*current;
    int32_t UserModel::*maximum;
};
// Index i has to mean the same value here, in ShownTroops and in the amounts of the add message:
// kTroops[3] is curWorkman, as amounts[3] is addWorkman.
constexpr std::array<TroopFields, 5> kTroops = {{{&UserModel::curHp, &UserModel::hp},
                                                 {&UserModel::curAttack, &UserModel::attack},
                                                 {&UserModel::curDefense, &UserModel::defense},
                                                 {&UserModel::curWorkman, &UserModel::workman},
                                                 {&UserModel::curPeople, &UserModel::people}}};

void SetFill(Node* node, float fraction) {
    if (node && node->GetImage()) node->GetImage()->fillAmount = fraction;
}

// A bar over a maximum of 0 (a level past the last row, a zero maximum) is shown full.
float Fraction(float value, float maximum) {
    // Tested before the division; the isfinite check below catches what is left, such as a NaN
    // value. 30 of 120 gives 0.25, and a value above its maximum gives more than 1, as nothing is
    // clamped here.
    if (maximum == 0) return 1.0f;
    float fraction = value / maximum;
    return std::isfinite(fraction) ? fraction : 1.0f;
}

// The explanation of each value of the top bar, by the parameter of its tip button.
struct TipText {
    const char* parameter;
    const char* text;
};
// Parameters are compared exactly, so case counts: "people" is a tip button, while "People" would
// go on to ButtonEvent.
constexpr std::array<TipText, 5> kTips = {{{"HP", "你部队的生命力，脱离战斗后会回复"},
                                           {"Attack", "你部队的攻击力，战败后会缓慢回复"},
                                           {"Defense", "你部队的防御力，战败后会缓慢回复"},
                                           {"Workman", "你部队的行动，采集资源时消耗"},
                                           {"people", "你的主城的总人口，代表着你国家的规模......或者说需要养活的人？"}}};

void PlayClick() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
}
}  // namespace

// The strings are lookup names, so renaming a member, mWormanIcon for one, must leave its string
// alone.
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
    mPrestigeText = PropertyNode("mPrestigeText");
    mHP = PropertyNode("mHP");
    mAttack = PropertyNode("mAttack");
    mDefense = PropertyNode("mDefense");
    mWorkman = PropertyNode("mWorkman");
    mHPIcon = PropertyNode("mHPIcon");
    mWormanIcon = PropertyNode("mWormanIcon");
    mAttackIcon = PropertyNode("mAttackIcon");
    mDefenseIcon = PropertyNode("mDefenseIcon");
    mBubbleWidgetCtrl = PropertyNode("mBubbleWidgetCtrl");
    mGoalText = PropertyNode("mGoalText");
    mBagDialog = PropertyNode("mBagDialog");
    mWareHouseDialog = PropertyNode("mWareHouseDialog");
    mBattleDialog = PropertyNode("mBattleDialog");
    mSelectImages = PropertyNodeList(*this, "mSelectImages");
    mNames = PropertyNodeList(*this, "mNames");
    mIcons = PropertyNodeList(*this, "mIcons");
}

void GameDialog::Start() {
    MessageManager& bus = MessageManager::GetInstance();
    bus.AddListener(Constant::MSG_UPDATE_PROPERTY_NOTIFY, this);
    bus.AddListener(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, this);
    bus.AddListener(Constant::MSG_ADD_PROPERTY_NOTIFY, this);
    // Every change of a parameter or switch is told on this route.
    bus.AddListener(Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY, this);
    UserModel& user = UserModel::GetInstance();
    std::array<float*, 5> shown = ShownTroops();
    // The bars are drawn from these floats, so they take the model's values before the first
    // UpdateProperty.
    for (size_t i = 0; i < kTroops.size(); ++i) *shown[i] = static_cast<float>(user.*kTroops[i].current);
    UpdateProperty();
    UpdateGoal();
    // Makes the battle panel the current page, the one the first tab switch slides out.
    if (mBattleDialog) mCurDialog = mBattleDialog->weak_from_this();
}

void GameDialog::OnDestroy() {
    // Undoes the AddListener calls of Start, so that no message is delivered to a screen that has
    // ended.
    MessageManager::GetInstance().RemoveListenerAll(this);
    if (mPropertySequence) mPropertySequence->Kill(false);
}

void GameDialog::MessageCallbackHandler(const std::string& route, const MessagePayload& msg) {
    UserModel& user = UserModel::GetInstance();
    std::array<float*, 5> shown = ShownTroops();
    if (route == Constant::MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY) {
        UpdateGoal();
    } else if (route == Constant::MSG_UPDATE_PROPERTY_NOTIFY) {
        // A shown value whose whole part still agrees with the model keeps its fraction.
        for (size_t i = 0; i < kTroops.size(); ++i) {
            int32_t model = user.*kTroops[i].current;
            // With 57.8 shown and 57 in the model the whole parts agree and 57.8 stays; with 60 in
            // the model the shown value becomes 60. Copying without this test would throw away the
            // recovered fraction on each property message.
            if (model != static_cast<int32_t>(std::trunc(*shown[i]))) *shown[i] = static_cast<float>(model);
        }
        UpdateProperty();
    } else if (route == Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY) {
        if (const auto* type = std::get_if<PlayerPropertyType>(&msg)) PlayPropertyType(*type);
    } else if (route == Constant::MSG_ADD_PROPERTY_NOTIFY) {
        // A message with another payload type changes nothing.
        const auto* add = std::get_if<AddPlayerProperty>(&msg);
        if (!add) return;
        const std::array<float, 5> amounts = {add->addHp, add->addAttack, add->addDefense, add->addWorkman, add->addPeople};
        for (size_t i = 0; i < kTroops.size(); ++i) {
            // Gains add up in the float until they make a whole step. Well inside the limits, 57.8
            // plus 0.1 gives 57.9 and the model keeps 57; another 0.5 gives 58.4 and the model
            // moves to 58.
            if (amounts[i] > 0)
                *shown[i] = Utils::CompareNumber(0.0f, static_cast<float>(user.*kTroops[i].maximum), *shown[i] + amounts[i]);
            // Written straight into the model without a message; marked, so that the save keeps it.
            const auto recovered = static_cast<int32_t>(std::trunc(*shown[i]));
            // This runs for values without a gain too, and the shown value wins. A change made to
            // the model elsewhere therefore has to be announced with MSG_UPDATE_PROPERTY_NOTIFY
            // before the next add message, or it is overwritten.
            if (recovered != user.*kTroops[i].current) {
                user.*kTroops[i].current = recovered;
                user.isChanged = true;
            }
        }
        UpdateProperty();
    }
}

// The key stands for what the label would read. The text comes as a callable so that the string is
// built only when the key differs from the slot's last one; two labels must not share a slot.
void GameDialog::SetNumberLabel(ShownNumber slot, Node* node, int64_t key, const std::function<std::string()>& text) {
    int64_t& shown = mShownNumbers[static_cast<size_t>(slot)];
    if (shown == key) return;
    shown = key;
    SetLabel(node, text());
}

void GameDialog::UpdateProperty() {
    UserModel& user = UserModel::GetInstance();
    // The recovery redraws every frame: a label is written only when its number changed.
    auto number = [](int32_t value) { return [value] { return std::to_string(value); }; };
    SetNumberLabel(ShownNumber::GOLD, mGoldText, user.gold, number(user.gold));
    SetNumberLabel(ShownNumber::DIAMOND, mDiamondText, user.diamond, number(user.diamond));
    SetNumberLabel(ShownNumber::HP, mHPText, user.curHp, number(user.curHp));
    SetNumberLabel(ShownNumber::WORKMAN, mWorkmanText, user.curWorkman, number(user.curWorkman));
    SetNumberLabel(ShownNumber::ATTACK, mAttackText, user.curAttack, number(user.curAttack));
    SetNumberLabel(ShownNumber::DEFENSE, mDefenseText, user.curDefense, number(user.curDefense));
    int32_t curPeople = user.curPeople, people = user.people;
    // Both numbers are packed into one key, so a change of either redraws the label: 3/10 becomes
    // 3 shifted up by 32 bits plus 10, which is 12884901898. The cast to uint32_t keeps a negative
    // lower number from spreading its sign into the upper half.
    SetNumberLabel(ShownNumber::PEOPLE, mPeopleText, (static_cast<int64_t>(curPeople) << 32) | static_cast<uint32_t>(people),
                   [curPeople, people] { return std::to_string(curPeople) + "/" + std::to_string(people); });

    StaticLevel& levels = StaticDataInterface::LevelInfo();
    int level = levels.GetLevel(user.prestige);
    SetNumberLabel(ShownNumber::LEVEL, mLevel, level, number(level));
    // Progress inside the current level: 40 gained of 160 needed fills a quarter of the bar and
    // reads "40/160".
    const int32_t gained = levels.GetRemExp(user.prestige), need = levels.GetCurLevelExp(level);
    SetFill(mPrestige, Fraction(static_cast<float>(gained), static_cast<float>(need)));
    SetNumberLabel(ShownNumber::PRESTIGE, mPrestigeText, (static_cast<int64_t>(gained) << 32) | static_cast<uint32_t>(need),
                   [gained, need] { return std::to_string(gained) + "/" + std::to_string(need); });

    // The bars follow the floats and move between whole numbers, while the labels above step with
    // the model's integers. People has a label but no bar.
    SetFill(mHP, Fraction(mCurHp, static_cast<float>(user.hp)));
    SetFill(mWorkman, Fraction(mCurWorkman, static_cast<float>(user.workman)));
    SetFill(mAttack, Fraction(mCurAttack, static_cast<float>(user.attack)));
    SetFill(mDefense, Fraction(mCurDefense, static_cast<float>(user.defense)));
}

void GameDialog::UpdateGoal() {
    int32_t goal = StoryProgress::GoalNumber();
    // This is called on each change of a parameter or switch, so an unchanged goal returns before
    // its text is fetched.
    if (mGoalNumber == goal) return;
    mGoalNumber = goal;
    mGoalShown = StoryProgress::GoalText(goal);
    SetLabel(mGoalText, mGoalShown);
}

void GameDialog::PlayPropertyType(PlayerPropertyType type) {
    Node* icon = nullptr;
    // Types without an icon return here, before a running pulse is touched.
    switch (type) {
        case Type::HP: icon = mHPIcon; break;
        case Type::ATTACK: icon = mAttackIcon; break;
        case Type::DEFENSE: icon = mDefenseIcon; break;
        case Type::WORKMAN: icon = mWormanIcon; break;
        default: return;
    }
    if (!icon) return;
    // One pulse at a time: two sequences on the same icon would both be writing its scale.
    if (mPropertySequence) mPropertySequence->Kill(false);
    auto sequence = platform::tween::MakeSequence();
    // Up to 1.5, a pause, and back to 1, each step 0.2 long and 0.6 in all.
    sequence->Append(platform::tween::Scale(*icon, 1.5f, 0.2f));
    sequence->AppendInterval(0.2f);
    sequence->Append(platform::tween::Scale(*icon, 1.0f, 0.2f));
    mPropertySequence = sequence;
}

// Resets all tabs before marking the chosen one, so it need not know which was marked before. The
// names and icons may be fewer than the select images, hence the separate bounds checks.
void GameDialog::RefreshButton(int index) {
    for (size_t i = 0; i < mSelectImages.size(); ++i) {
        mSelectImages[i]->Hide();
        if (i < mNames.size()) mNames[i]->Hide();
        if (i < mIcons.size()) mIcons[i]->localPosition = {0, 0};
    }
    // A negative index turns into a huge number here and fails the bounds checks like one past the
    // end.
    auto tab = static_cast<size_t>(index);
    if (tab < mSelectImages.size()) mSelectImages[tab]->Show();
    if (tab >= mIcons.size()) return;
    // The name appears once the icon has finished rising. The callback holds it weakly, since the
    // screen can go before then.
    std::weak_ptr<Node> name = tab < mNames.size() ? mNames[tab]->weak_from_this() : std::weak_ptr<Node>();
    platform::tween::LocalMoveY(*mIcons[tab], 20, 0.1f)->OnComplete([name] {
        if (auto label = name.lock()) label->Show();
    });
}

// Replaces the base routing to pick out the tip buttons first. Both branches play the click sound
// themselves, so it must not be played here as well.
bool GameDialog::OnButton(const std::string& parameter) {
    if (IsTipParameter(parameter)) ButtonTip(parameter);
    else ButtonEvent(parameter);
    return true;
}

void GameDialog::ButtonEvent(const std::string& parameter) {
    PlayClick();
    const std::string root = Config::DIALOG_PATH_ROOT;
    // A closed shop fails the first "Shop" test and falls to the last branch, where it shares the
    // pop-up with "Hero". An unknown parameter gets the click sound and nothing else.
    if (parameter == "Bag") SwitchTab(TAB_BAG, mBagDialog);
    else if (parameter == "WareHouse") SwitchTab(TAB_WAREHOUSE, mWareHouseDialog);
    else if (parameter == "Battle") SwitchTab(TAB_BATTLE, mBattleDialog);
    else if (parameter == "Map") DialogManager::GetInstance().CreateDialog(root + "MapDialog.prefab");
    else if (parameter == "Settings") DialogManager::GetInstance().CreateDialog(root + "SettingDialog.prefab");
    else if (parameter == "MainCity") AskEnterMainCity();
    else if (parameter == "Shop" && StoryProgress::IsShopOpen()) DialogManager::GetInstance().CreateDialog(root + "ShopDialog.prefab");
    else if (parameter == "Shop" || parameter == "Hero") EngineHelper::AddPopDialog(kNotOpenYet, [] {}, nullptr);
}

void GameDialog::AskEnterMainCity() {
    const UserModel& user = UserModel::GetInstance();
    // Both ids have to match; another child map of the same map still leads to the question.
    if (user.curMapId == GameConfig::MAIN_CITY_MAP_ID && user.curChildMapId == GameConfig::MAIN_CITY_CHILD_ID) {
        EngineHelper::AddTipDialog(kAlreadyInMainCity);
        return;
    }
    // Confirming only sends the message, and the move is up to its listeners. Cancelling does
    // nothing.
    EngineHelper::AddPopDialog(
        "是否回到主城？", [] { MessageManager::GetInstance().EmitMessage(Constant::MSG_ENTER_MAIN_CITY_NOTIFY); }, [] {});
}

void GameDialog::SwitchTab(int index, Node* panelTemplate) {
    Node* screen = GetNode();
    // All reasons to refuse are checked before the lock is set: a return after it would leave the
    // tabs blocked, since OnSlideEnd is what releases them.
    if (index == mSelectIndex || IsCreateDialog || !screen || !panelTemplate) return;
    IsCreateDialog = true;
    // Speech bubbles belong to the page they point into: the map's and the top bar's go with it.
    if (IEventWidgetHost* widgets = EventExecManager::GetInstance().GetWidgetHost()) widgets->HideBubbleText();
    if (auto* bubble = mBubbleWidgetCtrl ? mBubbleWidgetCtrl->GetBehaviour<WidgetControllerBubble>() : nullptr) bubble->HideBubbleText();
    // The sign decides the side the new page enters from. Going from index 0 to 2, it starts at
    // SLIDE_DISTANCE and moves to 0 while the current page moves to -SLIDE_DISTANCE; going back,
    // both signs turn round.
    float d = mSelectIndex < index ? SLIDE_DISTANCE : -SLIDE_DISTANCE;
    Node* panel = panelTemplate;
    // The battle panel is reused and enters from wherever its last slide left it; only a fresh
    // clone needs placing, scaling and showing.
    if (index != TAB_BATTLE) {
        panel = screen->AddChild(panelTemplate->Clone());
        panel->scale = {1, 1};
        panel->localPosition = {d, panelTemplate->localPosition.y};
        panel->Show();
    }
    auto sequence = platform::tween::MakeSequence();
    // SetEase returns a reference to the tween, while the sequence takes a shared pointer, hence
    // shared_from_this.
    sequence->Append(platform::tween::LocalMoveX(*panel, 0, SLIDE_TIME)->SetEase(platform::tween::Ease::OutCubic).shared_from_this());
    if (Node* current = CurrentPanel())
        sequence->Join(platform::tween::LocalMoveX(*current, -d, SLIDE_TIME)->SetEase(platform::tween::Ease::OutCubic).shared_from_this());
    // The callback holds the screen weakly, so a slide does not keep a closed one alive, but holds
    // the incoming panel strongly until the slide ends.
    std::weak_ptr<GameDialog> self = std::static_pointer_cast<GameDialog>(shared_from_this());
    std::shared_ptr<Node> incoming = panel->Shared();
    sequence->OnComplete([self, incoming, index] {
        if (auto dialog = self.lock()) dialog->OnSlideEnd(incoming, index);
    });
    // The tab row changes as the slide begins; mSelectIndex follows when it ends.
    RefreshButton(index);
}

// The page being left has to be dealt with first, while mSelectIndex and the current panel still
// refer to it. With the assignments moved up, the panel that just arrived would be the one
// destroyed.
void GameDialog::OnSlideEnd(std::shared_ptr<Node> panel, int index) {
    // The battle panel is only slid aside; the bag and warehouse panels are made for each visit.
    if (mSelectIndex != TAB_BATTLE)
        if (Node* old = CurrentPanel()) old->Destroy();
    mCurDialog = panel;
    IsCreateDialog = false;
    mSelectIndex = index;
}

bool GameDialog::IsTipParameter(const std::string& parameter) {
    return std::any_of(kTips.begin(), kTips.end(), [&](const TipText& tip) { return parameter == tip.parameter; });
}

void GameDialog::ButtonTip(const std::string& parameter) {
    PlayClick();
    auto* bubble = mBubbleWidgetCtrl ? mBubbleWidgetCtrl->GetBehaviour<WidgetControllerBubble>() : nullptr;
    if (!bubble) return;
    // The labels the tips of kTips point at, in the same order.
    const std::array<Node*, 5> anchors = {mHPText, mAttackText, mDefenseText, mWorkmanText, mPeopleText};
    for (size_t i = 0; i < kTips.size(); ++i) {
        if (parameter != kTips[i].parameter) continue;
        // A label that was not bound falls back to a default Vec2 instead of being dereferenced.
        platform::ui::Vec2 at = anchors[i] ? anchors[i]->WorldPosition() : platform::ui::Vec2{};
        // The bubble is placed 0.15 from the label in y, in world coordinates, so that it does not
        // sit on the label's own position.
        bubble->ShowBubbleText(at.x, at.y + 0.15f, GameCommonFunction::GetText(kTips[i].text), 20);
        return;
    }
    // OnButton passes only parameters found in kTips, so this is reached just by a direct call
    // with another one.
    bubble->ShowBubbleText(0, 0, "", 20);
}
