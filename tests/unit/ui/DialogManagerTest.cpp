// The dialog manager and its overlays in a real UI tree built from the game's templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/ResourceManager.h"
#include "platform/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiTemplate.h"
#include "shell/SchedulerManager.h"
#include "ui/DialogManager.h"
#include "ui/EngineHelper.h"
#include "ui/LoadingCricleDialog.h"
#include "ui/LogDialog.h"
#include "ui/PopDialog.h"
#include "ui/ProgressBarComponent.h"
#include "ui/RewardDialog.h"
#include "ui/SceneUi.h"
#include "ui/ShowFPS.h"
#include "ui/TipDialog.h"
#include "ui/UiStartup.h"
#include "ui/eventwidgets/EventWidgetLayer.h"
#include "ui/eventwidgets/EventWidgetsStartup.h"
#include "ui/eventwidgets/WidgetControllerTalkText.h"

using platform::ui::Node;

namespace {

const std::string kFixtures = std::string(TAPMARCH_FIXTURES_DIR) + "/ui";
const std::string kSetting = "Prefab/SettingDialog.prefab";

// A dialog class for the fixture templates.
struct SettingDialog : BaseDialog {
    int starts = 0;
    std::vector<std::string> pressed;
    void Start() override { ++starts; }
    void ButtonEvent(const std::string& parameter) override { pressed.push_back(parameter); }
};

class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Offscreen::Get();
        RegisterUiBehaviours();
        RegisterEventWidgetBehaviours();
        platform::ui::BehaviourRegistry::GetInstance().Register<SettingDialog>("SettingDialog");
        platform::ui::BehaviourRegistry::GetInstance().Register<SettingDialog>("OtherDialog");
        SchedulerManager::GetInstance().Init();
        // The game's overlay templates from the authoring tree; dialogs from the fixtures.
        ResourceManager::GetInstance().SetDevelopmentRoot(std::string(TAPMARCH_SOURCE_DIR) + "/assets");
        sceneUi = ui.Root().AddChild(CreateMainSceneUi());
        ResourceManager::GetInstance().SetDevelopmentRoot(kFixtures);
        manager().Init(sceneUi);
        hook = platform::Log::GetInstance().AddHook([this](const platform::LogLine& line) { log.push_back(line.text); });
    }
    void TearDown() override {
        platform::Log::GetInstance().RemoveHook(hook);
        manager().DestroyAllDialog(nullptr, true);
        Frame();
        platform::tween::TweenManager::GetInstance().Clear();
        SchedulerManager::GetInstance().DeInit();
        ResourceManager::GetInstance().SetDevelopmentRoot("");
    }
    static DialogManager& manager() { return DialogManager::GetInstance(); }
    void Frame(float dt = 1.0f / 60) {
        SchedulerManager::GetInstance().Update(dt);
        ui.Update(dt);
    }
    // The dialogs under the dialog layer, in drawing order (the event widgets' layer left out).
    static std::vector<Node*> Dialogs() {
        std::vector<Node*> dialogs;
        for (const auto& child : manager().DialogNode()->Children())
            if (child->Name() != EventWidgetLayer::kNodeName) dialogs.push_back(child.get());
        return dialogs;
    }
    int Count(const std::string& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }

    platform::ui::UiRoot ui;
    Node* sceneUi = nullptr;
    platform::Log::HookId hook = 0;
    std::vector<std::string> log;
};

TEST_F(DialogManagerTest, OpeningTwiceKeepsOneDialogAndBringsItOnTop) {
    manager().CreateDialog(kSetting, DialogParameters{{"a", 1}});
    manager().CreateDialog("Prefab/OtherDialog.prefab");
    ASSERT_TRUE(manager().IsDialogExist(kSetting));
    auto* dialog = static_cast<SettingDialog*>(manager().GetDialog(kSetting));
    EXPECT_EQ(dialog->starts, 0);  // starts at the next update, after CreateDialog returned
    Frame();
    EXPECT_EQ(dialog->starts, 1);
    EXPECT_EQ(Dialogs().size(), 2u);
    EXPECT_EQ(Dialogs()[0], dialog->GetNode());

    manager().CreateDialog(kSetting, DialogParameters{{"b", 2}});
    EXPECT_EQ(Count("dialog exist:" + kSetting), 1);
    EXPECT_EQ(manager().CreatedDialogs().size(), 2u);
    EXPECT_EQ(Dialogs()[1], dialog->GetNode());  // on top now
    EXPECT_EQ(dialog->GetParameter("a"), nullptr);
    ASSERT_NE(dialog->GetParameter("b"), nullptr);
    EXPECT_EQ(std::any_cast<int>(*dialog->GetParameter("b")), 2);
    Frame();
    EXPECT_EQ(dialog->starts, 1);  // nothing else is reset
    EXPECT_EQ(Count("create dialog:" + kSetting), 1);
}

TEST_F(DialogManagerTest, MissingTemplatesAndScriptsAreReported) {
    manager().CreateDialog("Prefab/Nothing.prefab");
    manager().CreateDialog("Prefab/Nothing.prefab");
    EXPECT_EQ(Count("invail dialog res:Prefab/Nothing.prefab"), 2);
    EXPECT_TRUE(manager().IsPrefabCached("Prefab/Nothing.prefab"));  // remembered as missing
    manager().CreateDialog("");
    EXPECT_EQ(Count("invail dialog res:"), 1);
    manager().CreateDialog("Prefab/NoScript.prefab");  // its root has no NoScript behaviour
    EXPECT_EQ(Count("not find dialog script:Prefab/NoScript.prefab"), 1);
    EXPECT_TRUE(manager().CreatedDialogs().empty());
    EXPECT_EQ(Dialogs().size(), 0u);
}

TEST_F(DialogManagerTest, DestroyInTheSameFrameAndInALaterOne) {
    manager().CreateDialog(kSetting);
    std::shared_ptr<BaseDialog> dialog = manager().GetDialog(kSetting)->Self();
    EXPECT_TRUE(manager().DestroyDialog(dialog, false));
    EXPECT_TRUE(dialog->GetDestroy());
    EXPECT_EQ(Count("destroy dialog:" + kSetting), 1);
    EXPECT_FALSE(manager().IsDialogExist(kSetting));
    // Again in the same frame: the node is still there but no key is registered.
    EXPECT_TRUE(manager().DestroyDialog(dialog, false));
    EXPECT_EQ(Count("destroy dialog not find"), 1);
    EXPECT_EQ(Count("destroy dialog:"), 1);
    Frame();
    log.clear();
    // After the frame it is gone: true, and nothing logged.
    EXPECT_TRUE(manager().DestroyDialog(dialog, false));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager().DestroyDialog(kSetting, false));
    EXPECT_EQ(Count("not find dialog:" + kSetting), 1);
    EXPECT_TRUE(manager().IsPrefabCached(kSetting));
}

TEST_F(DialogManagerTest, DestroyByKeyAllAndClearingTemplates) {
    manager().CreateDialog(kSetting);
    manager().CreateDialog("Prefab/OtherDialog.prefab");
    manager().CreateDialog(kSetting, std::nullopt, "second");
    EXPECT_EQ(manager().CreatedDialogs().size(), 3u);
    EXPECT_TRUE(manager().DestroyDialog("second", true));
    EXPECT_FALSE(manager().IsPrefabCached("second"));
    std::vector<std::string> except{kSetting};
    manager().DestroyAllDialog(&except, false);
    EXPECT_EQ(manager().CreatedDialogs().size(), 1u);
    EXPECT_TRUE(manager().IsDialogExist(kSetting));
    Frame();
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(DialogManagerTest, ButtonsOfADialogReachItThroughTheHitTesting) {
    manager().CreateDialog(kSetting);
    Frame();
    auto* dialog = static_cast<SettingDialog*>(manager().GetDialog(kSetting));
    Node* button = dialog->GetNode()->Find("Panel/Close");
    platform::RectF rect = button->ScreenRect();
    ui.Pointer({platform::PointerEvent::Kind::Down, rect.x + rect.w / 2, rect.y + rect.h / 2});
    ui.Pointer({platform::PointerEvent::Kind::Up, rect.x + rect.w / 2, rect.y + rect.h / 2});
    EXPECT_EQ(dialog->pressed, (std::vector<std::string>{"Close"}));
    // The pop-up overlay blocks everything below it while shown.
    EngineHelper::AddPopDialog("确定要删档吗？", [] {}, [] {});
    ui.Pointer({platform::PointerEvent::Kind::Down, rect.x + rect.w / 2, rect.y + rect.h / 2});
    ui.Pointer({platform::PointerEvent::Kind::Up, rect.x + rect.w / 2, rect.y + rect.h / 2});
    EXPECT_EQ(dialog->pressed.size(), 1u);
}

TEST_F(DialogManagerTest, SpinnerWithADelayShowsOnlyAfterIt) {
    auto* spinner = manager().GetLoadingCricleDialog();
    ASSERT_NE(spinner, nullptr);
    Node* panel = spinner->Cricle()->Parent();
    EngineHelper::AddLoadingCricle(0.5f);
    EXPECT_EQ(Count("AddLoadingCricle"), 1);
    EXPECT_TRUE(spinner->GetNode()->ActiveSelf());  // the blocker at once
    for (int i = 0; i < 20; ++i) Frame(0.01f);
    EXPECT_FALSE(panel->ActiveSelf());
    EngineHelper::RemoveLoadingCricle();
    for (int i = 0; i < 60; ++i) Frame(0.01f);
    EXPECT_FALSE(panel->ActiveSelf());  // removed within the delay: never shown
    EXPECT_FALSE(spinner->GetNode()->ActiveSelf());

    manager().AddLoadingCricle(0.2f);
    manager().AddLoadingCricle(0);  // does not stack
    EXPECT_FALSE(panel->ActiveSelf());
    for (int i = 0; i < 30; ++i) Frame(0.01f);
    EXPECT_TRUE(panel->ActiveSelf());
    for (int i = 0; i < 30; ++i) Frame(0.02f);
    float angle = spinner->Cricle()->rotation;
    EXPECT_GT(angle, 0);
    manager().RemoveLoadingCricle();
    EXPECT_FLOAT_EQ(std::fmod(spinner->Cricle()->rotation, 180.0f), 0);  // jumped to its end
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(DialogManagerTest, PopUpCallbacksAndCancelButton) {
    auto* pop = manager().GetPopDialog();
    ASSERT_NE(pop, nullptr);
    int ok = 0, cancel = 0;
    // Only a cancel action: it becomes the confirmation; the cancel button shows and calls nothing.
    manager().AddPopDialog("是否回到主城？", nullptr, [&] { ++ok; });
    EXPECT_TRUE(pop->GetNode()->ActiveSelf());
    EXPECT_TRUE(pop->CancelButton()->ActiveSelf());
    EXPECT_EQ(pop->Content()->GetText()->GetText(), "是否回到主城？");
    pop->ButtonEvent("cancel");
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(pop->GetNode()->ActiveSelf());
    manager().AddPopDialog("是否回到主城？", nullptr, [&] { ++ok; });
    pop->ButtonEvent("ok");
    EXPECT_EQ(ok, 1);
    const Node* okButton = pop->GetNode()->Find("Panel/OkBtn");
    ASSERT_NE(okButton, nullptr);
    const float besideCancel = okButton->localPosition.x;
    EXPECT_NE(besideCancel, 0);
    // No actions: only "ok", in the middle, which closes.
    manager().AddPopDialog("随后续主线剧情开放", nullptr, nullptr);
    EXPECT_FALSE(pop->CancelButton()->ActiveSelf());
    EXPECT_FLOAT_EQ(okButton->localPosition.x, 0);
    pop->ButtonEvent("ok");
    EXPECT_FALSE(pop->GetNode()->ActiveSelf());
    // Both: each button its own; a new pop-up overwrites the open one.
    manager().AddPopDialog("一", [&] { ok += 10; }, [&] { cancel += 1; });
    manager().AddPopDialog("二", [&] { ok += 100; }, [&] { cancel += 10; });
    EXPECT_FLOAT_EQ(okButton->localPosition.x, besideCancel);
    pop->ButtonEvent("other");
    EXPECT_TRUE(pop->GetNode()->ActiveSelf());
    pop->ButtonEvent("cancel");
    EXPECT_EQ(cancel, 10);
    EXPECT_EQ(ok, 1);
}

// The vertical extent [bottom, top] of a tip.
std::pair<float, float> Extent(const Node& tip) {
    return {tip.localPosition.y - tip.size.y / 2, tip.localPosition.y + tip.size.y / 2};
}

// Every pair of shown tips (plain and reward tips together) is apart.
void ExpectApart(const std::vector<Node*>& tips) {
    for (size_t i = 0; i < tips.size(); ++i)
        for (size_t j = i + 1; j < tips.size(); ++j) {
            auto [bottomI, topI] = Extent(*tips[i]);
            auto [bottomJ, topJ] = Extent(*tips[j]);
            EXPECT_TRUE(topI <= bottomJ || topJ <= bottomI) << i << " and " << j << " overlap";
        }
}

// The tips shown since it was made (plain and reward tips together), by calling it.
class ShownTips {
public:
    std::vector<Node*> operator()() const {
        std::vector<Node*> all;
        for (size_t i = mPlainBefore; i < mPlain->ChildCount(); ++i) all.push_back(mPlain->Child(i));
        for (size_t i = mRewardsBefore; i < mRewards->ChildCount(); ++i) all.push_back(mRewards->Child(i));
        return all;
    }

private:
    Node* mPlain = DialogManager::GetInstance().GetTipDialog()->GetNode();
    Node* mRewards = DialogManager::GetInstance().GetRewardDialog()->GetNode();
    size_t mPlainBefore = mPlain->ChildCount(), mRewardsBefore = mRewards->ChildCount();
};

TEST_F(DialogManagerTest, TipsRiseAndDisappearAfterTheirTime) {
    auto* tips = manager().GetTipDialog();
    ASSERT_NE(tips, nullptr);
    size_t before = tips->GetNode()->ChildCount();
    EngineHelper::AddTipDialog("金币不足");
    ASSERT_EQ(tips->GetNode()->ChildCount(), before + 1);
    Node* tip = tips->GetNode()->Child(before);
    float y = tips->GetNode()->FindChild("TipItem")->localPosition.y;
    EXPECT_EQ(tip->localPosition.y, y);
    EXPECT_EQ(tip->FindText()->GetText(), "金币不足");
    EXPECT_TRUE(tip->ActiveSelf());
    for (int i = 0; i < 10; ++i) Frame(0.01f);
    EXPECT_NEAR(tip->localPosition.y, y + 100, 1e-3);
    for (int i = 0; i < 99; ++i) Frame(0.01f);
    EXPECT_EQ(tips->GetNode()->ChildCount(), before + 1);
    for (int i = 0; i < 3; ++i) Frame(0.01f);
    EXPECT_EQ(tips->GetNode()->ChildCount(), before);
}

// Tips shown at one time never overlap: a newer one pushes the older ones up, plain and reward
// tips alike, and a tip equal to one still shown merges into it (reward amounts add up).
TEST_F(DialogManagerTest, TipsShownTogetherStackAndEqualOnesMerge) {
    Node* rewards = manager().GetRewardDialog()->GetNode();
    ShownTips shown;
    EngineHelper::AddRewardDialog(PlayerPropertyType::FOOD, 5);
    EngineHelper::AddRewardDialog(PlayerPropertyType::STONE, 3);  // a collection of two resources
    ExpectApart(shown());
    for (int i = 0; i < 30; ++i) Frame(0.01f);
    EngineHelper::AddRewardDialog(PlayerPropertyType::FOOD, 2);  // the food tip is still shown
    EngineHelper::AddTipDialog("成功领取收益！");
    ASSERT_EQ(shown().size(), 3u);
    Node* food = rewards->Children().back().get();  // shown afresh, over the older tips
    EXPECT_EQ(food->Find("TextName")->GetText()->GetText(), "粮食");
    EXPECT_EQ(food->Find("TextCount")->GetText()->GetText(), " X 7");
    ExpectApart(shown());
    for (int i = 0; i < 4; ++i) EngineHelper::AddTipDialog("血量降至0，进入虚弱状态");
    ASSERT_EQ(shown().size(), 4u);
    for (int i = 0; i < 40; ++i) {
        Frame(0.01f);
        ExpectApart(shown());
    }
    // A merged tip starts its time again; the others end after theirs.
    for (int i = 0; i < 80; ++i) Frame(0.01f);
    EXPECT_EQ(shown().size(), 0u);
}

// However many tips show at once, none reaches up into the main screen's top bar or the map
// panel's row of map name and buttons (its lower edge is 280 under the top of the screen): the
// older ones wait under it, still apart.
TEST_F(DialogManagerTest, StackedTipsStayUnderTheTopBar) {
    ShownTips shown;
    EngineHelper::AddTipDialog("点一点村长，听听他怎么说");
    for (int i = 0; i < 50; ++i) Frame(0.01f);
    EngineHelper::AddRewardDialog(PlayerPropertyType::FOOD, 30);
    EngineHelper::AddRewardDialog(PlayerPropertyType::STONE, 15);
    EngineHelper::AddTipDialog("成功领取收益！");
    ASSERT_EQ(shown().size(), 4u);
    for (int frame = 0; frame < 110; ++frame) {
        for (Node* tip : shown()) EXPECT_GE(tip->ScreenRect().y, 280 - 1e-3) << "frame " << frame;
        ExpectApart(shown());
        Frame(0.01f);
    }
}

TEST_F(DialogManagerTest, OpeningADialogClearsTheTipsShownOverTheMap) {
    Node* plain = manager().GetTipDialog()->GetNode();
    size_t before = plain->ChildCount();
    EngineHelper::AddTipDialog("经验 X5");
    EngineHelper::AddRewardDialog(PlayerPropertyType::GOLD, 5);
    Frame();
    manager().CreateDialog(kSetting);
    Frame();
    EXPECT_EQ(plain->ChildCount(), before);
    EXPECT_TRUE(manager().FloatingTips().Tips().empty());
    EngineHelper::AddTipDialog("升级成功");  // a tip of the open dialog shows over it
    EXPECT_EQ(plain->ChildCount(), before + 1);
}

// A talk shown after an event opened a dialog (an upgrade item, then a talk) stands over that
// dialog and takes the taps there.
TEST_F(DialogManagerTest, AnEventWidgetShowsOverTheDialogsOpenBelowIt) {
    manager().CreateDialog(kSetting);
    Frame();
    EventWidgetLayer* layer = EventWidgetLayer::Current();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(manager().DialogNode()->Children().back().get(), layer->GetNode());
    bool done = false;
    layer->ShowTalk("村长", "去看看农田吧", false, [&done] { done = true; });
    Frame();
    EXPECT_EQ(manager().DialogNode()->Children().back().get(), layer->GetNode());
    Node* talk = layer->Talk()->GetNode();
    auto rect = talk->ScreenRect();
    Node* hit = ui.HitTest({rect.x + rect.w / 2, rect.y + rect.h / 2});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path().rfind(talk->Path(), 0), 0u) << hit->Path();
}

TEST_F(DialogManagerTest, LogConsoleFiltersByLevelAndColours) {
    auto* console = manager().GetLogDialog();
    ASSERT_NE(console, nullptr);
    manager().Log("debug", "off");  // the console is off in this build
    EXPECT_EQ(console->LineCount(), 0u);
    struct Case {
        const char* level;
        size_t lines;
    };
    for (const Case& c : {Case{"log", 3}, Case{"warn", 2}, Case{"error", 1}}) {
        console->ButtonEvent("clear");
        console->SetConsole(true, c.level);
        platform::LogWarning("w");  // through the engine log listener
        DialogManager::LogCallback({platform::LogLevel::Log, "d"});
        DialogManager::LogCallback({platform::LogLevel::Warning, "w"});
        DialogManager::LogCallback({platform::LogLevel::Error, "e"});
        EXPECT_EQ(console->LineCount(), c.lines) << c.level;
    }
    platform::ui::Text* error = console->Line(0)->GetText();
    EXPECT_EQ(error->GetText(), "e");
    EXPECT_EQ(error->color.r, 255);
    EXPECT_EQ(error->color.g, 0);
    console->SetConsole(true, "log");
    manager().Log("warning", "黄");
    EXPECT_EQ(console->Line(1)->GetText()->color.g, 255);
    EXPECT_EQ(console->Line(1)->GetText()->color.b, 0);
    bool shown = console->LogList()->ActiveSelf();
    console->ButtonEvent("console");
    EXPECT_NE(console->LogList()->ActiveSelf(), shown);
    console->ButtonEvent("clear");
    EXPECT_EQ(console->LineCount(), 0u);
    console->SetConsole(false, "log");
}

TEST_F(DialogManagerTest, RewardTipShowsNameCountAndIcon) {
    auto* host = manager().GetRewardDialog();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(IRewardPresenter::Get(), &manager());  // the player model's gains come here
    size_t before = host->GetNode()->ChildCount();
    IRewardPresenter::Get()->AddRewardDialog(PlayerPropertyType::GOLD, 250);
    EngineHelper::AddRewardDialog("prop_x", 1);  // not in the prop table: shown with its id
    ASSERT_EQ(host->GetNode()->ChildCount(), before + 2);
    Node* tip = host->GetNode()->Child(before);
    EXPECT_EQ(tip->Find("TextName")->GetText()->GetText(), "金币");
    EXPECT_EQ(tip->Find("TextCount")->GetText()->GetText(), " X 250");
    // Icons come through the resource loader; the fixture tree has none, so it is reported.
    EXPECT_EQ(Count("未找到图片:Assets/UI/Image/icon.png"), 1);
    EXPECT_EQ(host->GetNode()->Child(before + 1)->Find("TextName")->GetText()->GetText(), "prop_x");
    for (int i = 0; i < 120; ++i) Frame(0.01f);
    EXPECT_EQ(host->GetNode()->ChildCount(), before);
}

TEST_F(DialogManagerTest, UpdateSpriteSetsOrClearsTheOverride) {
    ResourceManager::GetInstance().SetDevelopmentRoot(std::string(TAPMARCH_SOURCE_DIR) + "/assets");
    platform::ui::Image image;
    EngineHelper::UpdateSprite("Assets/UI/Image/buttonOpen.png", image);
    ASSERT_NE(image.OverrideSprite(), nullptr);
    EXPECT_EQ(image.ShownSprite(), image.OverrideSprite().get());
    EngineHelper::UpdateSprite("Assets/UI/Image/missing.png", image);
    EXPECT_EQ(image.OverrideSprite(), nullptr);
    EXPECT_EQ(Count("未找到图片:Assets/UI/Image/missing.png"), 1);
}

TEST_F(DialogManagerTest, ProgressBarAndFrameRate) {
    auto bar = Node::Create("Bar");
    auto fill = Node::Create("Fill");
    fill->size = {600, 24};
    bar->AddChild(fill);
    bar->AddBehaviourSpec({"ProgressBarComponent", {{"progressBar", "Fill"}, {"progressBarWidth", "600"}}});
    bar->InstantiateBehaviours();
    auto* progress = bar->GetBehaviour<ProgressBarComponent>();
    progress->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(fill->size.x, 300);
    EXPECT_FLOAT_EQ(fill->size.y, 24);
    EXPECT_FLOAT_EQ(fill->localPosition.x, -150);  // the left edge stays
    progress->SetProgress(1.2f);
    EXPECT_FLOAT_EQ(fill->size.x, 720);

    auto fpsNode = Node::Create("FPS");
    fpsNode->AddBehaviourSpec({"ShowFPS", {}});
    fpsNode->InstantiateBehaviours();
    ui.Root().AddChild(fpsNode);
    auto* fps = fpsNode->GetBehaviour<ShowFPS>();
    std::vector<float> readings;
    for (int i = 0; i < 8; ++i) {
        ui.Update(0.03f);
        readings.push_back(fps->FPS());
    }
    EXPECT_EQ(readings[2], 0);
    EXPECT_NEAR(readings[3], 33.333f, 1e-2);  // the fourth frame: 0.12 s > 0.1 s
    EXPECT_EQ(fpsNode->FindChild("FPSLabel")->GetText()->GetText().rfind("FPS: 33.333", 0), 0u);
}

}  // namespace
