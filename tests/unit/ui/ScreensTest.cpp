// The main scene's screens built from the game's own templates in a real UI tree, over small
// tables and the real player model: the main screen's tabs and recovery, the bag, the warehouse,
// the shop, the upgrade dialog, the world map and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/DeviceClock.h"
#include "../player/PlayerTablesSupport.h"
#include "content/ResourceManager.h"
#include "platform/ui/Behaviour.h"
#include "map/BinarySerializeOpt.h"
#include "map/MapDataManager.h"
#include "platform/FileSystem.h"
#include "platform/anim/SpriteAnimator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiRoot.h"
#include "player/IFreshStartHost.h"
#include "player/PropItem.h"
#include "services/AudioManager.h"
#include "shell/Constant.h"
#include "shell/SchedulerManager.h"
#include "shell/WorldTimeManager.h"
#include "ui/BagDialog.h"
#include "ui/BuildingUpGradeDialog.h"
#include "ui/DialogManager.h"
#include "ui/GameDialog.h"
#include "ui/MapDialog.h"
#include "ui/PopDialog.h"
#include "ui/SceneUi.h"
#include "ui/SettingDialog.h"
#include "ui/ShopItem.h"
#include "ui/UiStartup.h"
#include "ui/WareHouseDialog.h"
#include "ui/eventwidgets/EventWidgetsStartup.h"
#include "ui/eventwidgets/WidgetControllerBubble.h"

using platform::ui::Node;

namespace {

using Type = PlayerPropertyType;
// Dialogs are created and looked up by their full template path, so each test joins this prefix to
// the file name both when opening a dialog and when asking whether it exists.
const std::string kPrefabs = "Assets/UI/Prefab/";
const std::string kGameDialog = kPrefabs + "GameDialog.prefab";

// Keeps the route of each message it receives, in order of arrival, and ignores the payload. The
// message manager is given its address, so a test has to remove it as a listener before it goes
// out of scope.
class Recorder : public IMessageHandler {
public:
    void MessageCallbackHandler(const std::string& route, const MessagePayload&) override { routes.push_back(route); }
    std::vector<std::string> routes;
};

class ScreensTest : public ::testing::Test {
protected:
    // The order matters: the behaviours must be registered before the scene UI and the dialogs are
    // built from templates that name them, and the scene node must be in the tree before the
    // dialog manager receives it. A failed assertion here makes gtest skip the test body, but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(env.loaded);
        platform::ui::Offscreen::Get();
        // Only the screens' behaviours: a map controller left registered by an earlier test would
        // load a map into the main screen and change its buttons and buffs.
        platform::ui::BehaviourRegistry::GetInstance().Clear();
        RegisterUiBehaviours();
        RegisterEventWidgetBehaviours();
        platform::ui::UiAssets::GetInstance().UseLooseFiles(std::string(TAPMARCH_SOURCE_DIR) + "/assets");
        SchedulerManager::GetInstance().Init();
        // The tree owns the node; sceneUi only points at it and stays valid as long as `ui` keeps
        // it.
        sceneUi = ui.Root().AddChild(CreateMainSceneUi());
        DialogManager::GetInstance().Init(sceneUi);
    }
    // Undoes the process-wide state while the members are still alive. The extra frame lets the
    // closed dialogs finish going away, and has to come before the scheduler is shut down because
    // Frame updates it. Tweens are cleared so that none runs on into the next test.
    void TearDown() override {
        DialogManager::GetInstance().DestroyAllDialog(nullptr, true);
        Frame();
        platform::tween::TweenManager::GetInstance().Clear();
        SchedulerManager::GetInstance().DeInit();
        IRewardPresenter::SetInstance(nullptr);
    }
    UserModel& user() { return env.user(); }
    // One step of simulated time, 1/60 s unless told otherwise: timers first, then the UI tree.
    // The device clock is not moved here, so anything computed from the time of day stands still
    // unless a test advances that clock itself.
    void Frame(float dt = 1.0f / 60) {
        SchedulerManager::GetInstance().Update(dt);
        ui.Update(dt);
    }
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Opens a dialog from the game's templates and lets it start.
    template <typename T>
    T* Open(const std::string& file, std::optional<DialogParameters> parameters = std::nullopt) {
        // Creation, one frame to start, then a lookup by the same path. The result is null both
        // when no such dialog exists and when it is not a T, so tests assert on it before relying
        // on it.
        DialogManager::GetInstance().CreateDialog(kPrefabs + file, std::move(parameters));
        Frame();
        return dynamic_cast<T*>(DialogManager::GetInstance().GetDialog(kPrefabs + file));
    }
    // Searches depth first and gives the first button with this parameter. An inactive or
    // destroyed node ends the search of its whole branch, so a button below a hidden parent counts
    // as absent, as it would for a player.
    static Node* FindButton(Node& node, const std::string& parameter) {
        if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
        if (node.GetButton() && node.GetButton()->parameter == parameter) return &node;
        for (const auto& child : node.Children())
            if (Node* found = FindButton(*child, parameter)) return found;
        return nullptr;
    }
    // Finds the button by the parameter it sends, not by its node name, and the match is case
    // sensitive ("Attack" but "people"). The assertion leaves only this helper: the test is marked
    // as failed and carries on after the call.
    void Press(BaseDialog& dialog, const std::string& parameter) {
        Node* button = FindButton(*dialog.GetNode(), parameter);
        ASSERT_NE(button, nullptr) << parameter;
        platform::ui::UiRoot::Press(*button);
    }
    static std::string Label(Node* node) { return node && node->GetText() ? node->GetText()->GetText() : "<none>"; }
    static std::string Label(Node& root, const std::string& path) { return Label(root.Find(path)); }
    // The texts of the tips now on show, in child order; tests read the newest with back(). Tips
    // from earlier presses may still be there when no frames have passed, so a comparison with the
    // whole list also proves that nothing else was shown.
    std::vector<std::string> Tips() {
        std::vector<std::string> texts;
        Node* overlay = DialogManager::GetInstance().FrontNode()->FindChild("TipDialog");
        for (const auto& tip : overlay->Children())
            if (tip->ActiveSelf() && !tip->IsDestroyed() && tip->FindText()) texts.push_back(tip->FindText()->GetText());
        return texts;
    }
    PopDialog& Pop() { return *DialogManager::GetInstance().GetPopDialog(); }
    // An empty name stands for a missing node, image or sprite, so a wrong path fails the
    // comparison instead of crashing.
    static std::string SpriteName(Node* node) {
        auto* image = node ? node->GetImage() : nullptr;
        auto* sprite = image ? image->ShownSprite() : nullptr;
        return sprite ? sprite->Name() : "";
    }

    // Members are built in the order written: the environment loads its tables before `assets`
    // points the development root at the game's own tree. Swapping the two would change where the
    // tables are looked up.
    playertest::EconomyEnvironment env;
    // The game's templates and pictures; the tables were read from the environment's tree.
    testsupport::DevelopmentRoot assets{std::string(TAPMARCH_SOURCE_DIR) + "/assets"};
    platform::ui::UiRoot ui;
    Node* sceneUi = nullptr;
    // Built last, so the tests that count warnings or errors do not count lines logged while the
    // tables were loading.
    testsupport::LogCapture log;
};

// ---- the main screen ----

TEST_F(ScreensTest, RecoveryKeepsFractionsInTheBarsAndWholeValuesInTheModel) {
    // hp is the maximum and curHp the current value. The model holds whole numbers, while Shown()
    // carries the float behind the bar.
    user().hp = 100;
    user().curHp = 99;
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->Shown().hp, 99);
    auto add = [](float hp) {
        AddPlayerProperty amounts;
        amounts.addHp = hp;
        // Recovery arrives as a message, so the open screen has to be listening; the helper never
        // touches the model or the screen directly.
        MessageManager::GetInstance().EmitMessage(Constant::MSG_ADD_PROPERTY_NOTIFY, amounts);
    };
    add(0.6f);  // 99.6
    EXPECT_EQ(user().curHp, 99);
    // 99.6 + 0.5 = 100.1 is past the maximum of 100, so the bar and the model both stop at 100.
    add(0.5f);  // clamped at the maximum
    EXPECT_FLOAT_EQ(screen->Shown().hp, 100);
    EXPECT_EQ(user().curHp, 100);

    user().UpdateProperty(Type::CUR_HP, OperatorType::EQUAL, 10);  // a model change drops the fraction
    EXPECT_FLOAT_EQ(screen->Shown().hp, 10);
    // 10 + 0.4 + 0.3 reaches 10.7 only if the fraction survives between two messages; cutting to
    // whole numbers after each would leave 10. The model still reads 10.
    add(0.4f);
    add(0.3f);
    EXPECT_NEAR(screen->Shown().hp, 10.7f, 1e-5);
    EXPECT_EQ(user().curHp, 10);
    Node* root = screen->GetNode();
    EXPECT_EQ(Label(*root, "TopBar/HP/Text"), "10");
    // The label prints the whole 10, but the bar is filled from the fractional value: 10.7 / 100 =
    // 0.107.
    EXPECT_NEAR(root->Find("TopBar/HP/Bar/Fill")->GetImage()->fillAmount, 0.107f, 1e-5);
    // A change that keeps the whole part keeps the fraction.
    MessageManager::GetInstance().EmitMessage(Constant::MSG_UPDATE_PROPERTY_NOTIFY);
    // The model's 10 still equals the whole part of 10.7, so the refresh leaves the shown value
    // alone. The earlier jump from 100 to 10 changed the whole part and therefore replaced it.
    EXPECT_NEAR(screen->Shown().hp, 10.7f, 1e-5);
}

TEST_F(ScreensTest, TopBarShowsPeopleAndAFullBarForAZeroMaximum) {
    user().curPeople = 7;
    user().people = 20;
    user().prestige = 500;  // past the last level row: the level's experience is 0
    // With both values at 0 the fill would be 0 / 0, which is NaN in floating point; the bar has
    // to come out full instead.
    user().attack = 0;
    user().curAttack = 0;
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Node* root = screen->GetNode();
    EXPECT_EQ(Label(*root, "TopBar/People/Text"), "7/20");
    for (const char* bar : {"TopBar/Level/Prestige/Fill", "TopBar/Attack/Bar/Fill"}) {
        float fill = root->Find(bar)->GetImage()->fillAmount;
        // Checked apart from the value so that a failure names the division by zero rather than a
        // plain mismatch.
        EXPECT_FALSE(std::isnan(fill)) << bar;
        EXPECT_FLOAT_EQ(fill, 1.0f) << bar;
    }
}

TEST_F(ScreensTest, OnlyTroopGainsPulseTheirIcon) {
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Node* icon = screen->GetNode()->Find("TopBar/HP/Icon");
    // A change of the current value must not start a pulse. Six frames are 0.1 s, in which a
    // started pulse would already have moved the scale away from 1.
    MessageManager::GetInstance().EmitMessage(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, Type::CUR_HP);
    Frames(6);
    EXPECT_FLOAT_EQ(icon->scale.x, 1);
    MessageManager::GetInstance().EmitMessage(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, Type::HP);
    // Twelve frames add up to 0.2 s only up to rounding, so a thirteenth makes sure the growing
    // half has ended at exactly 1.5. The 30 frames after it leave half a second for the way back
    // to 1.
    Frames(13);  // past 0.2 s
    EXPECT_FLOAT_EQ(icon->scale.x, 1.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(icon->scale.x, 1);
}

TEST_F(ScreensTest, TabsSlideOneAtATimeAndTheBattlePanelStays) {
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Node* root = screen->GetNode();
    Node* battle = screen->BattlePanel();
    // The battle panel is the one shown at the start. Its pointer is kept to prove at the end that
    // the same node comes back, not a new one.
    ASSERT_EQ(screen->CurrentPanel(), battle);

    Press(*screen, "Bag");
    Frame();
    // One frame is enough to begin the slide but not to end it, so the two presses that follow
    // fall inside it. If either were queued, a different tab or a second slide would show after
    // the wait.
    EXPECT_TRUE(screen->IsSliding());
    Press(*screen, "WareHouse");  // ignored during the slide
    Press(*screen, "Bag");
    // 40 frames are about 0.67 s, longer than a slide takes.
    Frames(40);
    EXPECT_EQ(screen->SelectIndex(), GameDialog::TAB_BAG);
    Node* bag = screen->CurrentPanel();
    ASSERT_NE(bag, nullptr);
    EXPECT_NE(bag->GetBehaviour<BagDialog>(), nullptr);
    EXPECT_FLOAT_EQ(bag->localPosition.x, 0);
    // The bag is tab 0 and battle is tab 2, so the panels move to the right: the old one ends a
    // full panel width, 720, from the middle.
    EXPECT_FLOAT_EQ(battle->localPosition.x, 720);  // slid aside to the right, not destroyed
    EXPECT_FALSE(battle->IsDestroyed());
    EXPECT_TRUE(root->Find("TabBar/Tab0/Select")->ActiveSelf());
    EXPECT_FALSE(root->Find("TabBar/Tab2/Select")->ActiveSelf());

    Press(*screen, "WareHouse");
    Frames(40);
    Node* warehouse = screen->CurrentPanel();
    EXPECT_NE(warehouse->GetBehaviour<WareHouseDialog>(), nullptr);
    EXPECT_FALSE(root->FindChild("Templates")->ActiveSelf());  // the templates stay hidden

    // From tab 1 to tab 0: the bag comes in from the left, the warehouse leaves to the right.
    Press(*screen, "Bag");
    Frame();
    // The arriving panel is added as the last child, which is how it can be reached while the
    // slide is still under way.
    Node* incoming = screen->GetNode()->Children().back().get();
    EXPECT_LT(incoming->localPosition.x, 0);
    // Without this shared reference the node would be freed when the screen destroys it, and the
    // checks below would read freed memory.
    std::shared_ptr<Node> leaving = warehouse->Shared();  // still readable once it is gone
    Frames(40);
    EXPECT_FLOAT_EQ(leaving->localPosition.x, 720);
    EXPECT_TRUE(leaving->IsDestroyed());  // destroyed after the slide
    EXPECT_EQ(leaving->Parent(), nullptr);

    Press(*screen, "Battle");
    Frames(40);
    // The battle panel is the exception to the destruction after a slide: the same node returns to
    // the middle.
    EXPECT_EQ(screen->CurrentPanel(), battle);
    EXPECT_FLOAT_EQ(battle->localPosition.x, 0);
}

TEST_F(ScreensTest, ButtonsOpenTheirDialogsAndPopUps) {
    Recorder recorder;
    // The manager outlives this test and holds the address of a local object, which is why the
    // last line of the test removes it again.
    MessageManager::GetInstance().AddListener(Constant::MSG_ENTER_MAIN_CITY_NOTIFY, &recorder);
    auto* screen = Open<GameDialog>("GameDialog.prefab");

    Press(*screen, "MainCity");
    EXPECT_EQ(Label(Pop().Content()), "是否回到主城？");
    EXPECT_TRUE(Pop().CancelButton()->ActiveSelf());
    // Cancelling must send nothing. The later comparison with a list of one route then shows that
    // only the confirmed press sent the message, and sent it once.
    Pop().ButtonEvent("cancel");
    EXPECT_TRUE(recorder.routes.empty());
    Press(*screen, "MainCity");
    Pop().ButtonEvent("ok");
    EXPECT_EQ(recorder.routes, std::vector<std::string>{Constant::MSG_ENTER_MAIN_CITY_NOTIFY});

    // Both features answer with a notice that can only be confirmed, so the cancel button is
    // hidden. It was visible for the main city question just before, so the shared pop-up has to
    // set it anew each time.
    for (const char* feature : {"Shop", "Hero"}) {
        Press(*screen, feature);
        EXPECT_EQ(Label(Pop().Content()), "随后续主线剧情开放") << feature;
        EXPECT_FALSE(Pop().CancelButton()->ActiveSelf()) << feature;
        Pop().ButtonEvent("ok");
    }
    // The press goes straight to the button node, so the map dialog opened over the screen does
    // not stop the next press. Both dialogs exist at once, before any frame runs.
    Press(*screen, "Map");
    Press(*screen, "Settings");
    EXPECT_TRUE(DialogManager::GetInstance().IsDialogExist(kPrefabs + "MapDialog.prefab"));
    EXPECT_TRUE(DialogManager::GetInstance().IsDialogExist(kPrefabs + "SettingDialog.prefab"));
    MessageManager::GetInstance().RemoveListenerAll(&recorder);
}

TEST_F(ScreensTest, ValueTipsExplainInTheBubbleNextToTheirLabel) {
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Node* root = screen->GetNode();
    auto* bubble = root->Find("TopBar/Bubble")->GetBehaviour<WidgetControllerBubble>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->IsShown());
    Press(*screen, "Attack");
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_EQ(bubble->Text(), "你部队的攻击力，战败后会缓慢回复");
    // Compared in world coordinates because the bubble and the label hang below different parents;
    // half a unit of difference is allowed.
    EXPECT_NEAR(bubble->BubbleNode()->WorldPosition().x, root->Find("TopBar/Attack/Text")->WorldPosition().x, 0.5f);
    // The population sits at the right edge: the bubble is kept on the screen.
    Press(*screen, "people");
    EXPECT_EQ(bubble->Text(), "你的主城的总人口，代表着你国家的规模......或者说需要养活的人？");
    // The 720-wide screen has x = 0 in its middle, so its right edge lies at 360. Position plus
    // half the width is the bubble's right edge, which must rest exactly there and not follow the
    // label any further.
    EXPECT_FLOAT_EQ(bubble->BubbleNode()->localPosition.x + bubble->BubbleNode()->size.x / 2, 360);
    EXPECT_EQ(Label(*root, "TopBar/Gold/Text"), "100");  // a tip changes nothing else
}

// ---- the bag ----

TEST_F(ScreensTest, BagShowsHeldPropsInOrderAndDescribesTheSelectedOne) {
    // The herb has an entry but a count of 0. It must take no slot, so the key moves up to the
    // second one.
    user().props["axe"] = 3;
    user().props["herb"] = 0;
    user().props["key"] = 1;
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Press(*screen, "Bag");
    Frames(2);
    // The new page is the last child of the screen, so it can be read without waiting for the
    // slide to end.
    Node* panel = screen->GetNode()->Children().back().get();
    auto* page = panel->GetBehaviour<BagDialog>();
    ASSERT_NE(page, nullptr);
    // The 20 slots exist however few props are held; the unused ones carry an empty id.
    ASSERT_EQ(page->Slots().size(), 20u);
    EXPECT_EQ(page->Slots()[0]->PropId(), "axe");
    EXPECT_EQ(page->Slots()[1]->PropId(), "key");
    EXPECT_EQ(page->Slots()[2]->PropId(), "");
    EXPECT_EQ(Label(page->Slots()[0]->GetNode()->Find("CountBg/Count")), "3");
    // The first prop is selected without a press, so the description is filled as soon as the page
    // opens.
    EXPECT_TRUE(page->Slots()[0]->IsSelected());
    EXPECT_FALSE(page->Slots()[1]->IsSelected());
    EXPECT_EQ(Label(*panel, "Info/Title"), "斧头");
    EXPECT_EQ(Label(*panel, "Info/Describe"), "砍树用的斧头");
    EXPECT_FALSE(panel->Find("Info/Empty")->ActiveSelf());

    // Selection is exclusive: choosing the key has to release the axe and replace the description.
    platform::ui::UiRoot::Press(*page->Slots()[1]->GetNode());
    EXPECT_FALSE(page->Slots()[0]->IsSelected());
    EXPECT_TRUE(page->Slots()[1]->IsSelected());
    EXPECT_EQ(Label(*panel, "Info/Title"), "钥匙");
    auto infos = log.Texts(platform::LogLevel::Log);
    EXPECT_NE(std::find(infos.begin(), infos.end(), "道具被点击：key"), infos.end());
    // An empty slot selects nothing.
    platform::ui::UiRoot::Press(*page->Slots()[5]->GetNode());
    EXPECT_TRUE(page->Slots()[1]->IsSelected());
}

TEST_F(ScreensTest, BagShowsTwentyKindsAndWarnsAboutMore) {
    // The zero padding makes the text order of the ids equal to their number order: p00 to p23.
    // Without it "p10" would sort before "p2", and the last slot would not hold p19.
    for (int i = 0; i < 24; ++i) user().props[(i < 10 ? "p0" : "p") + std::to_string(i)] = 1;
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Press(*screen, "Bag");
    Frames(2);
    auto* page = screen->GetNode()->Children().back()->GetBehaviour<BagDialog>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Slots()[19]->PropId(), "p19");
    auto warnings = log.Texts(platform::LogLevel::Warning);
    // Four kinds, p20 to p23, do not fit, yet exactly one warning is expected rather than one for
    // each. Only lines that begin with the phrase count.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(), [](const std::string& line) { return line.find("the bag shows 20") == 0; }), 1);
}

TEST_F(ScreensTest, AnEmptyBagShowsItsHint) {
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    Press(*screen, "Bag");
    Frames(2);
    Node* panel = screen->GetNode()->Children().back().get();
    // The hint and the description replace each other: with no prop to describe, the title is
    // hidden too.
    EXPECT_TRUE(panel->Find("Info/Empty")->ActiveSelf());
    EXPECT_FALSE(panel->Find("Info/Title")->ActiveSelf());
}

// ---- the warehouse ----

class WareHouseTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The clock is taken over only after the common set-up and stands still from then on, so
        // elapsed times come out exact. TearDown gives the system clock back, because the clock is
        // shared by the whole process.
        platform::DeviceClock::GetInstance().UseManualClock(kStartMs);
    }
    void TearDown() override {
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        ScreensTest::TearDown();
    }
    // Also sets `panel`, which Row() reads, so this has to be called before any row is looked at.
    WareHouseDialog* ShowWareHouse() {
        auto* screen = Open<GameDialog>("GameDialog.prefab");
        Press(*screen, "WareHouse");
        Frames(2);
        panel = screen->GetNode()->Children().back().get();
        return panel->GetBehaviour<WareHouseDialog>();
    }
    // Frames of dt with the device clock moving along, as under the frame driver.
    void Run(float seconds, float dt) {
        // The clock moves before the frame, so timers that fire in it read the new time. The loop
        // stops at the first step at or past the end and may overshoot: 100 s in steps of 0.7 s
        // takes 143 frames, or 100.1 s.
        for (float t = 0; t < seconds; t += dt) {
            platform::DeviceClock::GetInstance().Advance(dt);
            Frame(dt);
        }
    }
    // Rows are numbered by resource: in these tests 0 is food, 1 stone, 2 wood and 4 gold. A
    // column is a child such as Add (pending), Auto (rate) or Count (held).
    std::string Row(int row, const char* column) { return Label(*panel, "Rows/Row" + std::to_string(row) + "/" + column); }
    int64_t Now() { return WorldTimeManager::GetInstance().GetNowTimeSecond(); }
    // In milliseconds and on a whole second, so Now() starts with no hidden fraction.
    static constexpr int64_t kStartMs = 1781524800000;
    Node* panel = nullptr;
};

TEST_F(WareHouseTest, PendingIncomeFollowsRatesTimeAndCaps) {
    user().autoFood = 30;
    user().autoStone = 8;
    user().autoGold = 10;
    // 5400 s are 1.5 hours: food 30 * 1.5 = 45 before the cap, stone 8 * 1.5 = 12.
    user().lastGetWardHouseTime = Now() - 5400;
    auto* page = ShowWareHouse();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Row(0, "Add"), "40");  // 45 capped at START_FOOD_WH 40
    EXPECT_EQ(Row(1, "Add"), "12");
    EXPECT_EQ(Row(0, "Auto"), "30/h");
    EXPECT_EQ(Row(1, "Auto"), "8/H");
    EXPECT_TRUE(panel->Find("Rows/Row0")->ActiveSelf());
    EXPECT_FALSE(panel->Find("Rows/Row2")->ActiveSelf());  // nothing produces wood
    // The gold row follows the stone row in the place the wood row leaves.
    EXPECT_FLOAT_EQ(panel->Find("Rows/Row4")->localPosition.y, panel->Find("Rows/Row2")->localPosition.y);
    EXPECT_TRUE(panel->Find("ButtonOk")->ActiveSelf());
    EXPECT_EQ(panel->FindChild("Anim")->GetBehaviour<platform::anim::SpriteAnimator>()->CurrentName(), "shengchan");
}

// The open page follows the elapsed time: frames that do not end on whole seconds (the timer
// then fires late and drops the rest) lose nothing.
TEST_F(WareHouseTest, TheOpenPageFollowsTheClockNotTheCountOfTicks) {
    user().autoStone = 3600;  // one a second
    user().lastGetWardHouseTime = Now();
    auto* page = ShowWareHouse();
    // With steps of 0.7 s a one-second timer fires at every second frame, after 1.4 s, and drops
    // the remaining 0.4 s. Counting those ticks would give 71 s of income instead of about 100.
    Run(100.0f, 0.7f);  // 143 frames; a tick per frame that ended a second: 71 ticks
    const int64_t elapsed = Now() - user().lastGetWardHouseTime;
    // The last tick falls on frame 142, at 99.4 s, while the clock ends at 100.1 s: the page shows
    // 99 against 100 elapsed, which the margin of one allows.
    EXPECT_GE(page->IncomeTime(), elapsed - 1);  // the page shows the time at its last tick
    EXPECT_LE(page->IncomeTime(), elapsed);
    // At one stone a second the pending amount is the same number as the income time.
    EXPECT_EQ(Row(1, "Add"), std::to_string(page->IncomeTime()));
}

// At most two decimals are shown, and collecting pays what is shown: the pending amounts show in
// whole units, the rates with at most two decimals.
TEST_F(WareHouseTest, CollectingPaysWhatIsShownAndPausesDuringTheAnimation) {
    user().autoFood = 60;
    user().food = 0;
    // 60 an hour for 950 s gives 60 * 950 / 3600 = 15.8333.
    user().lastGetWardHouseTime = Now() - 950;  // 15.8333 pending
    auto* page = ShowWareHouse();
    EXPECT_EQ(Row(0, "Add"), "15");
    EXPECT_EQ(Row(0, "Auto"), "60/h");
    Press(*page, "OK");
    // The player receives the whole 15 that was shown. The 0.8333 is not carried over, since the
    // collection time moves to now.
    EXPECT_EQ(user().food, 15);
    EXPECT_EQ(Row(0, "Add"), "0");
    EXPECT_TRUE(page->IsGeting());
    EXPECT_EQ(user().lastGetWardHouseTime, Now());
    // Marks the model as having something to save; without it the new collection time and food
    // could be lost.
    EXPECT_TRUE(user().isChanged);
    auto tips = Tips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "成功领取收益！"), tips.end());
    // While the collecting animation plays the page must not recompute, so this value has to be
    // the same half a second later although the clock has moved on.
    int32_t paused = page->IncomeTime();
    Run(0.5f, 1.0f / 60);
    EXPECT_EQ(page->IncomeTime(), paused);
    Run(1.0f, 1.0f / 60);  // "changchu" has ended: recomputed from the new collection time
    EXPECT_FALSE(page->IsGeting());
    EXPECT_EQ(Row(0, "Count"), "15");
    // 1.5 s have passed since collecting, so a small number proves that the count began anew; from
    // the old collection time it would be above 950.
    EXPECT_LE(page->IncomeTime(), 2);
}

TEST_F(WareHouseTest, NothingProducingShowsNoRowsNoButtonAndTheIdleAnimation) {
    auto* page = ShowWareHouse();
    ASSERT_NE(page, nullptr);
    // Rows are hidden by rate, not by amount held, and with no rate at all there is nothing to
    // collect, so the button goes as well.
    for (int row = 0; row < 5; ++row) EXPECT_FALSE(panel->Find("Rows/Row" + std::to_string(row))->ActiveSelf());
    EXPECT_FALSE(panel->Find("ButtonOk")->ActiveSelf());
    EXPECT_EQ(panel->FindChild("Anim")->GetBehaviour<platform::anim::SpriteAnimator>()->CurrentName(), "jingzhi");
}

// The farm at level 2 was paid its +20 food an hour when it was upgraded; its level adds nothing
// more (the upgrade row of level 2 describes the next upgrade).
TEST_F(WareHouseTest, ABuildingLevelAddsNoRateBeyondWhatItsUpgradesPaid) {
    user().autoFood = 20;
    user().buildings["farm"] = 2;  // the level-2 row gains AUTO_WOOD 10: not paid yet
    user().lastGetWardHouseTime = Now() - 3600;
    ShowWareHouse();
    // Adding the level's gain on top of autoFood would show 40 here. One hour at the stored rate
    // gives the pending 20.
    EXPECT_EQ(Row(0, "Auto"), "20/h");
    EXPECT_EQ(Row(0, "Add"), "20");
    // The wood rate of the level-2 row is paid by the next upgrade, so wood still produces nothing
    // and its row stays hidden.
    EXPECT_FALSE(panel->Find("Rows/Row2")->ActiveSelf());
}

// ---- the shop ----

TEST_F(ScreensTest, ShopSellsForGoldAndRefusesWithoutEnough) {
    auto* shop = Open<BaseDialog>("ShopDialog.prefab");
    ASSERT_NE(shop, nullptr);
    Node* products = shop->GetNode()->Find("Panel/Products");
    // One child for each product, built when the dialog starts.
    ASSERT_EQ(products->ChildCount(), 2u);
    auto* herbs = products->Child(0)->GetBehaviour<ShopItem>();
    EXPECT_EQ(Label(*products->Child(0), "Name"), "草药三份");
    EXPECT_EQ(Label(*products->Child(0), "Price/Text"), "100");
    EXPECT_EQ(Label(*products->Child(0), "IconBg/CountBg/Count"), "3");

    // One gold below the price: the purchase must be refused whole, taking no gold and giving no
    // prop.
    user().gold = 99;
    herbs->ButtonEvent();
    EXPECT_EQ(Tips(), std::vector<std::string>{"金币不足"});
    EXPECT_EQ(user().gold, 99);
    EXPECT_EQ(user().GetPorpCount("herb"), 0);

    // Exactly the price is enough. This time the press goes through the UI button rather than a
    // direct call, which also covers the wiring of the product node.
    user().gold = 100;
    platform::ui::UiRoot::Press(*products->Child(0));
    EXPECT_EQ(user().gold, 0);
    EXPECT_EQ(user().GetPorpCount("herb"), 3);
    // The refusal from before may still be on show, as no frame has run since, so only the newest
    // tip is compared.
    EXPECT_EQ(Tips().back(), "购买成功");
    Node* rewards = DialogManager::GetInstance().FrontNode()->FindChild("RewardDialog");
    EXPECT_EQ(Label(*rewards->Children().back(), "TextCount"), " X 3");
    // The press asks for the close; the dialog is gone after the next frame.
    Press(*shop, "Close");
    Frame();
    EXPECT_FALSE(DialogManager::GetInstance().IsDialogExist(kPrefabs + "ShopDialog.prefab"));
}

// ---- building upgrades ----

TEST(BuildingUpGradeCount, RedWhenShortGreenWhenCovered) {
    EXPECT_EQ(BuildingUpGradeDialog::GetCount(3, 5), "<color=red>3</color>/5");
    // Holding exactly the needed amount counts as enough.
    EXPECT_EQ(BuildingUpGradeDialog::GetCount(5, 5), "<color=green>5</color>/5");
}

TEST_F(ScreensTest, UpgradeFillsSlotsInOrderUpgradesAndStaysOpenOnTheNextLevel) {
    user().gold = 500;
    user().wood = 30;
    auto* dialog = Open<BuildingUpGradeDialog>("BuildingUpGradeDialog.prefab", DialogParameters{{"buildingId", std::string("farm")}});
    ASSERT_NE(dialog, nullptr);
    Node* panel = dialog->GetNode()->FindChild("Panel");
    EXPECT_EQ(Label(*panel, "Title/Text"), "农田");
    // The model has no entry for the farm yet, which reads as level 1.
    EXPECT_EQ(Label(*panel, "Level"), "Lv.1 -> Lv.2");
    // Slots are filled in the order of the costs, each as held / needed: 50 gold, 30 wood, then
    // one axe. Only the axe is short, which is enough to refuse the upgrade. The fourth slot has
    // no cost and is hidden.
    EXPECT_EQ(Label(*panel, "Costs/Slot0/Count"), "<color=green>500</color>/50");
    EXPECT_EQ(Label(*panel, "Costs/Slot1/Count"), "<color=green>30</color>/30");
    EXPECT_EQ(Label(*panel, "Costs/Slot2/Count"), "<color=red>0</color>/1");
    EXPECT_EQ(SpriteName(panel->Find("Costs/Slot2/Icon")), "prop_axe.png");
    EXPECT_FALSE(panel->Find("Costs/Slot3")->ActiveSelf());

    Press(*dialog, "OK");
    EXPECT_EQ(Tips(), std::vector<std::string>{"消耗物品不足 ！ ！"});
    EXPECT_EQ(user().GetBuildingLevel("farm"), 1);

    user().props["axe"] = 1;
    // Fills the dialog from the model again, since the axe was added behind its back.
    dialog->InitUI();
    Press(*dialog, "OK");
    EXPECT_EQ(Tips().back(), "升级成功");
    EXPECT_EQ(user().GetBuildingLevel("farm"), 2);
    // 500 - 50 = 450: the upgrade is paid once, and the refused attempt before it took nothing.
    EXPECT_EQ(user().gold, 450);
    // The dialog stays open and already shows the next step, with the costs of level 2.
    EXPECT_EQ(Label(*panel, "Level"), "Lv.2 -> Lv.3");
    EXPECT_EQ(Label(*panel, "Costs/Slot0/Count"), "<color=green>450</color>/120");

    // An event spends the gold while the dialog is open: OK checks again.
    user().gold = 10;
    Press(*dialog, "OK");
    EXPECT_EQ(Tips().back(), "消耗物品不足 ！ ！");
    EXPECT_EQ(user().GetBuildingLevel("farm"), 2);

    user().gold = 500;
    dialog->InitUI();
    Press(*dialog, "OK");
    // 500 gold covers the 120 of this step. Level 3 is the last one, so the costs give way to the
    // text for the highest level, and a further OK only shows a tip.
    EXPECT_EQ(user().GetBuildingLevel("farm"), 3);
    EXPECT_EQ(Label(*panel, "Level"), "已经升到满级");
    EXPECT_EQ(Label(*panel, "Gain/Text"), "农田已经升到满级");
    EXPECT_FALSE(panel->Find("Costs")->ActiveSelf());
    Press(*dialog, "OK");
    EXPECT_EQ(Tips().back(), "已经升到满级");
    EXPECT_EQ(user().GetBuildingLevel("farm"), 3);
}

TEST_F(ScreensTest, UpgradeWithMoreCostsThanSlotsChecksThemAllAndNoRowRefuses) {
    user().gold = 100;
    // These resources are all covered, so the missing axe alone can make the check fail. It has no
    // slot, which shows that IsEnough reads the whole cost list and not just what is drawn.
    user().food = user().wood = user().stone = user().iron = 100;
    auto* dialog = Open<BuildingUpGradeDialog>("BuildingUpGradeDialog.prefab", DialogParameters{{"buildingId", std::string("tower")}});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);  // six costs, four slots
    EXPECT_FALSE(dialog->IsEnough());                         // the axe, beyond the slots, is missing
    Press(*dialog, "OK");
    EXPECT_EQ(Tips(), std::vector<std::string>{"消耗物品不足 ！ ！"});
    Press(*dialog, "Close");
    // The closed dialog must be gone before the same path is opened again, because the path is the
    // key it is found by.
    Frame();

    dialog = Open<BuildingUpGradeDialog>("BuildingUpGradeDialog.prefab", DialogParameters{{"buildingId", std::string("lonely")}});
    ASSERT_NE(dialog, nullptr);
    // A building without an upgrade row is reported once as an error, yet the dialog still opens,
    // with its costs hidden and OK answered by a fixed text.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    Node* panel = dialog->GetNode()->FindChild("Panel");
    EXPECT_FALSE(panel->Find("Costs")->ActiveSelf());
    Press(*dialog, "OK");
    EXPECT_EQ(Tips().back(), BuildingUpGradeDialog::NO_UPGRADE_TEXT);
}

// ---- the world map ----

class MapDialogTest : public ScreensTest {
protected:
    // Loads a map of child maps (id, x, y, moveMask, shown, boss) and sets the current child map.
    void LoadMap(const std::vector<std::tuple<std::string, int, int, int, bool, bool>>& childs, const std::string& current) {
        MapData map;
        map.id = "mapT";
        // The list is optional in the map data, so it has to be created before anything can be
        // added.
        auto& list = map.childs.emplace();
        for (const auto& [id, x, y, mask, shown, boss] : childs) {
            ChildMapData child;
            child.id = id;
            child.position = {x, y};
            child.moveMask = mask;
            child.showMiniMap = shown;
            child.isShowBoss = boss;
            list.push_back(child);
        }
        std::string text, error;
        ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(map, text, error)) << error;
        // The map goes through a real file and the real loader. Calling this again in a test
        // overwrites the same file.
        env.dir.Write(std::string(Config::STATIC_MAP_DATA_ROOT) + "mapT.xml", text);
        // Points the loader at the environment's directory for the rest of this function only;
        // afterwards the game's own tree must be back in force, because the dialog templates come
        // from there.
        testsupport::DevelopmentRoot root(env.dir.Path());
        ASSERT_TRUE(MapDataManager::GetInstance().LoadMapData("mapT", current));
        user().curMapId = "mapT";
    }
    void TearDown() override {
        // The map manager is shared by the whole process, so the map must not stay loaded for the
        // next test.
        MapDataManager::GetInstance().ClearMapData();
        ScreensTest::TearDown();
    }
    // One cell for each child map that is shown, in list order. The pointers belong to the dialog
    // and are good only while it is open.
    std::vector<Node*> Cells(MapDialog& dialog) {
        std::vector<Node*> cells;
        for (const auto& child : dialog.GetNode()->Find("Panel/Board/MapRoot")->Children()) cells.push_back(child.get());
        return cells;
    }
};

TEST_F(MapDialogTest, ASmallMapIsCentredInTheSixByFiveGrid) {
    LoadMap({{"a", 0, 0, 1 | 8, true, false}, {"b", 1, 0, 0, true, true}, {"c", 2, 0, 0, true, false}, {"hidden", 9, 9, 0, false, false}},
            "b");
    // "c" is left out, so it is drawn as never entered.
    user().exploreMapIDs["mapT"] = {"a", "b"};
    auto* dialog = Open<MapDialog>("MapDialog.prefab");
    ASSERT_NE(dialog, nullptr);
    // The three shown maps span 3 columns and 1 row, below the smallest grid of 6 by 5. They are
    // centred with (6 - 3) / 2 = 1.5 and (5 - 1) / 2 = 2. The hidden map at 9, 9 must not count,
    // or the grid would grow.
    EXPECT_EQ(dialog->GetGrid().columns, 6);
    EXPECT_EQ(dialog->GetGrid().rows, 5);
    EXPECT_FLOAT_EQ(dialog->GetGrid().offX, 1.5f);
    EXPECT_FLOAT_EQ(dialog->GetGrid().offY, 2);
    std::vector<Node*> cells = Cells(*dialog);
    ASSERT_EQ(cells.size(), 3u);  // the hidden child map gets no cell
    // Cells of 100: column 1.5 of a 600-wide grid has its centre at x = -300 + 200 = -100.
    EXPECT_FLOAT_EQ(cells[0]->localPosition.x, -100);
    EXPECT_FLOAT_EQ(cells[0]->localPosition.y, 0);
    // "c" lies two columns on, at 3.5: -300 + 350 + 50 = 100.
    EXPECT_FLOAT_EQ(cells[2]->localPosition.x, 100);

    // "a": entered, exits top and right, not current: those sides hidden, the others closed.
    EXPECT_EQ(SpriteName(cells[0]->FindChild("Frame")), "map002.png");
    EXPECT_FALSE(cells[0]->FindChild("Top")->ActiveSelf());
    EXPECT_FALSE(cells[0]->FindChild("Right")->ActiveSelf());
    EXPECT_EQ(SpriteName(cells[0]->FindChild("Left")), "map010.png");
    EXPECT_FALSE(cells[0]->FindChild("SelfIcon")->ActiveSelf());
    // "b": current, with the boss marker.
    EXPECT_TRUE(cells[1]->FindChild("SelfIcon")->ActiveSelf());
    EXPECT_TRUE(cells[1]->FindChild("MonsterIcon")->ActiveSelf());
    // "c": never entered.
    EXPECT_EQ(SpriteName(cells[2]->FindChild("Frame")), "map001.png");
    EXPECT_EQ(SpriteName(cells[2]->FindChild("Bottom")), "map009.png");
}

TEST_F(MapDialogTest, TheCurrentChildMapShowsItsOpenSides) {
    LoadMap({{"a", 0, 0, 2 | 4, true, false}}, "a");
    auto* dialog = Open<MapDialog>("MapDialog.prefab");
    Node* cell = Cells(*dialog).at(0);
    // Open sides of the current child map are drawn with a picture of their own, whereas for an
    // entered map that is not current they are hidden. The mask 2 | 4 opens bottom and left, so
    // top stays closed.
    for (const char* side : {"Bottom", "Left"}) {
        EXPECT_TRUE(cell->FindChild(side)->ActiveSelf()) << side;
        EXPECT_EQ(SpriteName(cell->FindChild(side)), "map008.png") << side;
    }
    EXPECT_EQ(SpriteName(cell->FindChild("Top")), "map009.png");
}

TEST_F(MapDialogTest, AWideMapUsesItsOwnPositionsAndAnEmptyMapAnEmptyGrid) {
    LoadMap({{"a", 0, 0, 0, true, false}, {"b", 7, 1, 0, true, false}}, "a");
    auto* dialog = Open<MapDialog>("MapDialog.prefab");
    // x runs from 0 to 7, so 8 columns are needed. That is above the minimum of 6, and no centring
    // offset is left.
    EXPECT_EQ(dialog->GetGrid().columns, 8);
    EXPECT_FLOAT_EQ(dialog->GetGrid().offX, 0);
    // The grid is 800 wide: column 7 has its centre at -400 + 700 + 50 = 350.
    EXPECT_FLOAT_EQ(Cells(*dialog)[1]->localPosition.x, -400 + 750);
    Press(*dialog, "Close");
    Frame();

    // The only child map is not shown, so there is nothing to measure: the grid falls back to 6
    // columns of 100, 600 wide, without cells.
    LoadMap({{"a", 0, 0, 0, false, false}}, "a");
    dialog = Open<MapDialog>("MapDialog.prefab");
    EXPECT_TRUE(Cells(*dialog).empty());
    EXPECT_EQ(dialog->GetGrid().columns, 6);
    EXPECT_FLOAT_EQ(dialog->GetNode()->Find("Panel/Board/MapRoot")->size.x, 600);
}

// ---- the settings ----

class FreshStart : public IFreshStartHost {
public:
    // Counts the calls and keeps the ids from the latest one, so a test can check both that the
    // fresh start came once and which buffs it ended.
    void ShowFreshStart(const std::vector<std::string>& endedBuffIds) override {
        ++shown;
        ended = endedBuffIds;
    }
    int shown = 0;
    std::vector<std::string> ended;
};

class SettingTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The device has to be open before the audio manager starts. Both switches are then set
        // on, so each test begins from a known state whatever was stored before.
        ASSERT_TRUE(platform::audio::AudioDevice::GetInstance().Open());
        audio.Init();
        audio.SetCanPlayBGM(true);
        audio.SetCanPlaySound(true);
        IFreshStartHost::SetInstance(&fresh);
    }
    void TearDown() override {
        // The host is reached through a process-wide pointer to a member of this fixture, so it is
        // cleared before that member is destroyed.
        IFreshStartHost::SetInstance(nullptr);
        ScreensTest::TearDown();
    }
    std::string BgmSprite(SettingDialog& dialog) { return SpriteName(dialog.GetNode()->Find("Panel/BgmRow/Bgm")); }

    AudioManager audio;
    FreshStart fresh;
};

TEST_F(SettingTest, SwitchesTakeEffectAndAreStoredAtOnce) {
    auto* dialog = Open<SettingDialog>("SettingDialog.prefab");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(BgmSprite(*dialog), "buttonOpen.png");
    // Each press flips the switch, and the audio manager and the picture must change together; the
    // second press proves the way back.
    Press(*dialog, "bgm");
    EXPECT_FALSE(audio.GetCanPlayBGM());
    EXPECT_EQ(BgmSprite(*dialog), "btnClose.png");
    Press(*dialog, "bgm");
    EXPECT_TRUE(audio.GetCanPlayBGM());
    EXPECT_EQ(BgmSprite(*dialog), "buttonOpen.png");

    Press(*dialog, "sound");
    Press(*dialog, "bgm");
    // In the file while the dialog is still open: a quit now keeps them.
    platform::Preferences::GetInstance().Load(env.dir.Path("prefs.json"));
    EXPECT_EQ(platform::Preferences::GetInstance().GetString("TapBGM"), "False");
    EXPECT_EQ(platform::Preferences::GetInstance().GetString("TapSound"), "False");
    Press(*dialog, "Close");
}

TEST_F(SettingTest, DeletingTheSaveAsksFirstThenStartsAFreshGame) {
    user().gold = 777;
    user().buffs["courage"] = 5;
    user().isChanged = true;
    user().SaveData();
    // The save must really exist first, or its absence after the deletion would prove nothing.
    ASSERT_TRUE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));
    // The main screen is open underneath so that the test can also see its top bar follow the new
    // game.
    auto* screen = Open<GameDialog>("GameDialog.prefab");
    auto* dialog = Open<SettingDialog>("SettingDialog.prefab");

    Press(*dialog, "delData");
    EXPECT_EQ(Label(Pop().Content()), "确定要删档吗？");
    Pop().ButtonEvent("cancel");
    EXPECT_TRUE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));
    EXPECT_EQ(fresh.shown, 0);

    Press(*dialog, "delData");
    Pop().ButtonEvent("ok");
    // Confirming removes the file and also resets the running model: gold goes from 777 back to
    // the starting 100, and the open main screen shows it.
    EXPECT_FALSE(platform::FileSystem::GetInstance().Exists(UserModel::SaveFilePath()));
    EXPECT_EQ(user().gold, 100);
    EXPECT_EQ(Label(*screen->GetNode(), "TopBar/Gold/Text"), "100");
    EXPECT_EQ(fresh.shown, 1);
    // The host is told by id which buffs ended, since the model's own list is already empty by the
    // time the test looks.
    EXPECT_EQ(fresh.ended, std::vector<std::string>{"courage"});
    EXPECT_TRUE(user().buffs.empty());
    EXPECT_TRUE(DialogManager::GetInstance().IsDialogExist(kPrefabs + "SettingDialog.prefab"));  // it stays open
}

}  // namespace
