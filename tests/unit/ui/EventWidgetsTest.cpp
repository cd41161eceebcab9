// The five event widgets on the game's own templates: timing of the talk panel, the choice and
// prop panels' buttons and answers, the narration's reveal, the bubble's placement and time.
#include <gtest/gtest.h>

#include "../data/DataTestSupport.h"
#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"
#include "platform/DeviceClock.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRoot.h"
#include "player/UserModel.h"
#include "shell/SchedulerManager.h"
#include "ui/UiStartup.h"
#include "ui/eventwidgets/EventWidgetLayer.h"
#include "ui/eventwidgets/EventWidgetsStartup.h"
#include "ui/eventwidgets/WidgetControllerAsideText.h"
#include "ui/eventwidgets/WidgetControllerBubble.h"
#include "ui/eventwidgets/WidgetControllerCommitPropBranch.h"
#include "ui/eventwidgets/WidgetControllerSelectBranch.h"
#include "ui/eventwidgets/WidgetControllerTalkText.h"

using platform::ui::Node;
using platform::ui::UiRoot;

namespace {

// Times in the tests are offsets from this value, so a clock set to kStartMs + 600 reads 600 ms
// after a panel shown at the start.
constexpr int64_t kStartMs = 1781524800000;

// Fills in the key alone; whatever else an OptionItem holds keeps its default.
OptionItem Option(const std::string& key) {
    OptionItem option;
    option.optionKey = key;
    return option;
}

// Keeps the order given, so an index passed to ButtonEvent counts through the same list.
std::vector<OptionItem> Options(std::initializer_list<const char*> keys) {
    std::vector<OptionItem> options;
    for (const char* key : keys) options.push_back(Option(key));
    return options;
}

// Drives the widgets through one layer in a private UI tree, while the clock, scheduler, tables
// and player props are singletons shared with other tests. SetUp therefore puts them in a known
// state and TearDown undoes that.
class EventWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Offscreen::Get();
        RegisterUiBehaviours();
        RegisterEventWidgetBehaviours();
        SchedulerManager::GetInstance().Init();
        platform::DeviceClock::GetInstance().UseManualClock(kStartMs);
        // Set before the tables load and the layer is created, as both draw on the game's assets.
        ResourceManager::GetInstance().SetDevelopmentRoot(std::string(TAPMARCH_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(StaticDataInterface::ConfigInfo().Load());
        ASSERT_TRUE(StaticDataInterface::PropInfo().Load());
        layerNode = ui.Root().AddChild(EventWidgetLayer::Create());
        layer = layerNode->GetBehaviour<EventWidgetLayer>();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->Talk() && layer->Select() && layer->CommitProp() && layer->Aside() && layer->Bubble());
        UserModel::GetInstance().props.clear();
    }
    void TearDown() override {
        // Destroying takes effect with a later update, so a frame follows while the scheduler is
        // still initialised; only then are the tweens cleared and the scheduler shut down.
        layerNode->Destroy();
        Frame();
        UserModel::GetInstance().props.clear();
        platform::tween::TweenManager::GetInstance().Clear();
        SchedulerManager::GetInstance().DeInit();
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        ResourceManager::GetInstance().SetDevelopmentRoot("");
    }
    // The clock moves first, so scheduled tasks and UI updates of this frame already read the new
    // time.
    void Frame(float dt = 1.0f / 60) {
        platform::DeviceClock::GetInstance().Advance(dt);
        SchedulerManager::GetInstance().Update(dt);
        ui.Update(dt);
    }
    // Jumps to an absolute time without running the scheduler or the UI: only code that reads the
    // clock notices, and no timed task or tween advances.
    void SetClock(int64_t ms) { platform::DeviceClock::GetInstance().UseManualClock(ms); }
    // A tap on the talk panel as the player makes it: the press of its button.
    void TapTalk() { UiRoot::Press(*layer->Talk()->GetNode()); }

    UiRoot ui;
    Node* layerNode = nullptr;
    EventWidgetLayer* layer = nullptr;
    testsupport::LogCapture log;
};

TEST_F(EventWidgetsTest, TheTalkPanelIgnoresTapsForItsIgnoreTime) {
    struct Case {
        bool special;
        int64_t earlyMs, lateMs;  // WIDGET_TALK_TEXT_IGNORE is 0.5 s, WIDGET_TALK_TEXT_EXTRA_IGNORE 0.2 s
    } cases[] = {{false, 300, 600}, {true, 150, 250}};
    // A tap at 300 ms falls inside the normal 500 ms and one at 600 ms outside it. For a special
    // talk the limits are 150 and 250 ms around 200 ms, which also shows that the short time
    // replaces the normal one: added together they would still refuse the tap at 250 ms.
    for (const Case& c : cases) {
        // The previous case left the clock at its late tap, and the ignore time counts from the
        // moment of showing.
        SetClock(kStartMs);
        int answered = 0;
        layer->ShowTalk("村长", "你好", c.special, [&] { ++answered; });
        EXPECT_EQ(layer->Talk()->Name(), "村长");
        SetClock(kStartMs + c.earlyMs);
        TapTalk();
        EXPECT_TRUE(layer->Talk()->IsShown());
        SetClock(kStartMs + c.lateMs);
        TapTalk();
        EXPECT_FALSE(layer->Talk()->IsShown());
        TapTalk();  // a second tap in the same frame
        EXPECT_EQ(answered, 1) << c.special;
    }
}

TEST_F(EventWidgetsTest, AClockSetBackDoesNotHoldTheTalkPanel) {
    int answered = 0;
    layer->ShowTalk("", "你好", false, [&] { ++answered; });
    // An hour back makes the elapsed time negative. A bare "elapsed < 500 ms" test would refuse
    // taps for the whole hour and the half second after it.
    SetClock(kStartMs - 3600 * 1000);
    TapTalk();
    EXPECT_EQ(answered, 1);
}

TEST_F(EventWidgetsTest, ATalkWhoseAnswerShowsTheNextTalkKeepsTheNextAnswer) {
    std::vector<std::string> answers;
    // The answer shows the next talk while the first tap is still being handled. If the panel hid
    // itself or dropped its stored answer after calling it, the second talk would be lost.
    layer->ShowTalk("", "一", false, [&] {
        answers.push_back("first");
        layer->ShowTalk("", "二", false, [&] { answers.push_back("second"); });
    });
    SetClock(kStartMs + 600);
    TapTalk();
    EXPECT_EQ(layer->Talk()->Content(), "二");
    TapTalk();  // within the second talk's ignore time
    // The second talk was shown at 600 ms, so its ignore time ends at 1100 ms; the tap at 600 ms
    // is refused and this one, 600 ms into the talk, is taken.
    SetClock(kStartMs + 1200);
    TapTalk();
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventWidgetsTest, TheChoicePanelShowsOneButtonPerOptionAndHidesTheRestOnEveryShow) {
    WidgetControllerSelectBranch& select = *layer->Select();
    const OptionItem* picked = nullptr;
    std::string pickedKey;
    // Copies the key's text during the call, so the later checks never read through the option
    // pointer.
    auto remember = [&](const OptionItem* option) {
        picked = option;
        pickedKey = option ? MapText(option->optionKey) : "";
    };
    layer->ShowSelectBranch("标题", "内容", Options({"a", "b", "c"}), remember);
    EXPECT_EQ(select.OptionTexts(), (std::vector<std::string>{"a", "b", "c"}));
    // Shown over the unanswered first choice. The panel has a fixed set of five buttons, so those
    // that carried "b" and "c" must be hidden again.
    layer->ShowSelectBranch("标题", "内容", Options({"only"}), remember);
    ASSERT_EQ(select.OptionButtons().size(), 5u);
    EXPECT_TRUE(select.OptionButtons()[0]->ActiveSelf());
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(select.OptionButtons()[i]->ActiveSelf()) << i;
    // Index 2 was "c" in the first choice; an answer here would mean that the old options were
    // still in use.
    select.ButtonEvent(2);  // a button beyond the options takes no tap
    EXPECT_EQ(picked, nullptr);
    UiRoot::Press(*select.OptionButtons()[0]);
    EXPECT_EQ(pickedKey, "only");
    EXPECT_FALSE(select.IsShown());
    select.ButtonEvent(0);  // answered already
    EXPECT_EQ(pickedKey, "only");
}

TEST_F(EventWidgetsTest, MoreOptionsThanButtonsShowTheFirstOnesWithAWarning) {
    layer->ShowSelectBranch("t", "", Options({"1", "2", "3", "4", "5", "6"}), [](const OptionItem*) {});
    EXPECT_EQ(layer->Select()->OptionTexts(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
}

TEST_F(EventWidgetsTest, AChoiceWhoseAnswerOpensASecondChoiceKeepsTheSecondAnswer) {
    std::vector<std::string> answers;
    // As with the talks, the second choice opens inside the first one's answer, so hiding the
    // panel and releasing the old answer have to come before the call.
    layer->ShowSelectBranch("一", "", Options({"x"}), [&](const OptionItem* option) {
        answers.push_back("first " + MapText(option->optionKey));
        layer->ShowSelectBranch("二", "", Options({"y", "z"}), [&](const OptionItem* second) { answers.push_back("second " + MapText(second->optionKey)); });
    });
    layer->Select()->ButtonEvent(0);
    EXPECT_TRUE(layer->Select()->IsShown());
    EXPECT_EQ(layer->Select()->Title(), "二");
    // Index 1 exists only in the second choice, where it is "z".
    layer->Select()->ButtonEvent(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"first x", "second z"}));
}

TEST_F(EventWidgetsTest, OfferedPropsAreLaidOutMostHeldFirstAndOnlyAHeldOneIsOffered) {
    UserModel::GetInstance().props["axe"] = 5;
    UserModel::GetInstance().props["key"] = 2;
    WidgetControllerCommitPropBranch& commit = *layer->CommitProp();
    std::string answer = "none";
    // Offered as pickaxe, axe, key but held 0, 5 and 2 times, which gives the order axe, key,
    // pickaxe.
    layer->ShowCommitPropBranch(Options({"pickaxe", "axe", "key"}),
                                [&](const OptionItem* option) { answer = option ? MapText(option->optionKey) : "empty"; });
    // Only the first three entries are compared, since the list of slots may be longer than the
    // offer.
    EXPECT_EQ(std::vector<std::string>(commit.SlotProps().begin(), commit.SlotProps().begin() + 3),
              (std::vector<std::string>{"axe", "key", "pickaxe"}));
    EXPECT_FALSE(commit.Slots()[3]->ActiveSelf());
    // Three of a row of four, in the row's middle.
    EXPECT_FLOAT_EQ(commit.Slots()[0]->localPosition.x + commit.Slots()[2]->localPosition.x, 0);
    EXPECT_FLOAT_EQ(commit.Slots()[1]->localPosition.x, 0);
    EXPECT_FALSE(commit.IsCloseShown());  // no leave option, and the player holds some of the props
    // Pressing a prop the player lacks marks its slot as selected but neither answers nor closes
    // the panel.
    UiRoot::Press(*commit.Slots()[2]);    // pickaxe: none held
    EXPECT_TRUE(commit.IsShown());
    EXPECT_TRUE(commit.Slots()[2]->Find("Select")->ActiveSelf());
    EXPECT_EQ(answer, "none");
    commit.Close();  // no leave button: nothing
    EXPECT_EQ(answer, "none");
    // A held prop answers on the press itself, without a separate confirmation.
    UiRoot::Press(*commit.Slots()[0]);
    EXPECT_EQ(answer, "axe");
    EXPECT_FALSE(commit.IsShown());
}

TEST_F(EventWidgetsTest, ThePropPanelCanAlwaysBeLeft) {
    WidgetControllerCommitPropBranch& commit = *layer->CommitProp();
    std::string answer;
    // Tells apart two ways of leaving: an option with an empty key gives "option ''", while a null
    // option gives "empty".
    auto remember = [&](const OptionItem* option) { answer = option ? "option '" + MapText(option->optionKey) + "'" : "empty"; };
    // The content's own leave option.
    UserModel::GetInstance().props["axe"] = 1;
    layer->ShowCommitPropBranch(Options({"axe", ""}), remember);
    ASSERT_TRUE(commit.IsCloseShown());
    // It is the leave button, not an empty slot beside the axe; the one slot stands in the middle.
    EXPECT_TRUE(commit.Slots()[0]->ActiveSelf());
    EXPECT_FALSE(commit.Slots()[1]->ActiveSelf());
    EXPECT_FLOAT_EQ(commit.Slots()[0]->localPosition.x, 0);
    UiRoot::Press(*commit.CloseButton());
    EXPECT_EQ(answer, "option ''");
    // None of the props held and no leave option: leaving answers with nothing.
    UserModel::GetInstance().props.clear();
    // Neither key is empty, so the leave button shows here only because the player holds nothing
    // that is asked for.
    layer->ShowCommitPropBranch(Options({"axe", "key"}), remember);
    ASSERT_TRUE(commit.IsCloseShown());
    UiRoot::Press(*commit.CloseButton());
    EXPECT_EQ(answer, "empty");
}

TEST_F(EventWidgetsTest, TheNarrationRevealsOverItsLengthAndTakesTwoTaps) {
    WidgetControllerAsideText& aside = *layer->Aside();
    // One second for each full 20 units, the remainder dropped: 45 gives 2, 19 gives 0, and ten
    // emoji of two units make 20 and give 1. Counting bytes would give other results for the last
    // two.
    EXPECT_EQ(WidgetControllerAsideText::RevealSeconds(std::string(45, 'a')), 2);
    EXPECT_EQ(WidgetControllerAsideText::RevealSeconds("十九个字十九个字十九个字十九个字十九个"), 0);
    EXPECT_EQ(WidgetControllerAsideText::RevealSeconds("😀😀😀😀😀😀😀😀😀😀"), 1);  // two units each

    int answered = 0;
    const std::string text = "那一年的冬天格外漫长，大雪封住了山路，村子里的存粮一天比一天少，人们只能把希望寄托在山那边";  // 45
    layer->ShowAsideText(text, [&] { ++answered; });
    // About one second of the two, so the text is partly revealed. The first tap then completes
    // it, and only the second one answers.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(aside.IsFullyShown());
    EXPECT_FALSE(aside.ShownText().empty());
    UiRoot::Press(*aside.GetNode());
    EXPECT_TRUE(aside.IsFullyShown());
    EXPECT_EQ(answered, 0);
    UiRoot::Press(*aside.GetNode());
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(aside.IsShown());

    // Two seconds of frames reveal it all without a tap.
    layer->ShowAsideText(text, [&] { ++answered; });
    // 125 frames are about 2.08 s, just past the two seconds of the reveal.
    for (int i = 0; i < 125; ++i) Frame();
    EXPECT_TRUE(aside.IsFullyShown());
    UiRoot::Press(*aside.GetNode());
    EXPECT_EQ(answered, 2);
}

TEST_F(EventWidgetsTest, OnlyANarrationWithDoubleSpacesGetsNoBreakSpaces) {
    WidgetControllerAsideText& aside = *layer->Aside();
    layer->ShowAsideText("a b c", [] {});
    EXPECT_EQ(aside.FullText(), "a b c");
    EXPECT_TRUE(aside.IsFullyShown());  // shorter than 20 units: at once
    // One double space is enough to replace every space in the text, including the single one
    // before the last word.
    layer->ShowAsideText("名字  数量 价格", [] {});
    EXPECT_EQ(aside.FullText(), "名字\u00A0\u00A0数量\u00A0价格");
}

// The event handler passes the narration already translated; outside Chinese the panel shows it
// as given instead of looking the translation up once more (which finds no row).
TEST_F(EventWidgetsTest, TheNarrationShowsItsTranslatedTextInAnyLanguage) {
    WidgetControllerAsideText& aside = *layer->Aside();
    // The language is shared state, so it is switched back right after the call, before anything
    // is checked.
    StaticDataInterface::TextInfo().SetLanguage("EN");
    layer->ShowAsideText("Bluestone lies between hills\nand a river.", [] {});
    StaticDataInterface::TextInfo().SetLanguage("ZH");
    EXPECT_EQ(aside.FullText(), "Bluestone lies between hills\nand a river.");
}

TEST_F(EventWidgetsTest, TheBubbleStaysOnScreenAndHidesAfterItsDelay) {
    WidgetControllerBubble& bubble = *layer->Bubble();
    Frame();
    float half = bubble.BubbleNode()->size.x / 2;
    Node* text = bubble.BubbleNode()->Find("Text");
    // Read before the first bubble is shown, because showing one narrows the text node to fit its
    // words.
    const int widest = static_cast<int>(text->size.x);
    struct Case {
        // The screen spans -360 to 360 across. With a half width of 100, for example, a bubble
        // asked for at -340 would move to -260 and one at 350 to 260, while 10 already fits.
        float x, expectedX;
    } cases[] = {{-340, half - 360}, {350, 360 - half}, {10, 10}};
    for (const Case& c : cases) {
        layer->ShowBubbleText(c.x, 100, "小心！", 35);
        EXPECT_FLOAT_EQ(bubble.BubbleNode()->localPosition.x, c.expectedX) << c.x;
        // The bubble stands 10 above the height asked for.
        EXPECT_FLOAT_EQ(bubble.BubbleNode()->localPosition.y, 110);
    }
    // WIDGET_BUBBLE_DELAYTIME is 2.5 s; showing again restarts it.
    for (int i = 0; i < 120; ++i) Frame();
    // Two seconds have passed, and two more follow. That is 4 s after the first show but only 2 s
    // after this one, so the bubble remains; 40 further frames make about 2.67 s and hide it.
    layer->ShowBubbleText(0, 0, "再说一次", 35);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(bubble.IsShown());
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(bubble.IsShown());

    // Two lines of even length rather than a full line and a last word: the narrowest width of
    // as many lines as the widest.
    layer->ShowBubbleText(0, 0, "谢谢光临，十分钟后再来吧！", 35);
    const int narrow = static_cast<int>(text->size.x), height = platform::ui::TextHeight(*text->GetText(), widest);
    // A width of 100000 never wraps, so this compares against the height of a single line.
    EXPECT_GT(height, platform::ui::TextHeight(*text->GetText(), 100000)) << "the fixture's text must take two lines";
    EXPECT_EQ(platform::ui::TextHeight(*text->GetText(), narrow), height);
    // One unit narrower needs a further line, which proves that the chosen width is the smallest
    // for this height.
    EXPECT_GT(platform::ui::TextHeight(*text->GetText(), narrow - 1), height);
    EXPECT_LT(narrow, widest * 3 / 4);

    layer->ShowBubbleText(0, 0, "x", 35);
    layer->HideBubbleText();
    EXPECT_FALSE(bubble.IsShown());
    // Hiding early must also cancel the pending delayed hide; a task left behind could close a
    // bubble shown later.
    EXPECT_EQ(SchedulerManager::GetInstance().Count(), 0u);
}

}  // namespace
