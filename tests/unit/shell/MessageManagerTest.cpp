/*
 * Checks how the shared message bus carries an emission to its listeners. The fixture starts the
 * bus before a test and shuts it down afterwards. Recorders register on routes and write what they
 * hear into one journal, so a single comparison shows who was called, in what order and with which
 * payload. Two tests also hook the log to see how a listener's exception is reported.
 */
#include "shell/MessageManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "shell/Constant.h"

namespace {

// Records every delivery as "name:route:payload" into a shared journal.
struct Recorder : IMessageHandler {
    Recorder(std::string n, std::vector<std::string>& j, bool fail = false) : name(std::move(n)), journal(j), fails(fail) {}
    void MessageCallbackHandler(const std::string& route, const MessagePayload& msg) override {
        // Written before the throw below, so a failing recorder still leaves its entry.
        journal.push_back(name + ":" + route + ":" + MessagePayloadText(msg));
        if (fails) throw std::runtime_error("listener broke");
    }
    std::string name;
    std::vector<std::string>& journal;
    bool fails;
};

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override { bus().Init(); }
    // The bus was given raw pointers to recorders local to the test body, which are gone by now,
    // so nothing may be emitted between the end of a body and this call.
    void TearDown() override { bus().Deinit(); }
    static MessageManager& bus() { return MessageManager::GetInstance(); }
    std::vector<std::string> journal;
};

TEST_F(MessageManagerTest, DeliversInOrderOnceEach) {
    Recorder a("A", journal), b("B", journal);
    bus().AddListener("r", &a);
    bus().AddListener("r", &b);
    // The repeated registration neither adds a second delivery nor moves A behind B.
    bus().AddListener("r", &a);
    bus().EmitMessage("r", std::string("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:r:x", "B:r:x"}));
}

TEST_F(MessageManagerTest, RemoveListenerAllKeepsTheOthersInOrder) {
    Recorder a("A", journal), b("B", journal), c("C", journal);
    for (auto* h : {&a, &b, &c}) bus().AddListener("r1", h);
    bus().AddListener("r2", &b);
    // B sits between A and C on r1 and alone on r2, so this covers both a gap in the middle and a
    // route left with no listener.
    bus().RemoveListenerAll(&b);
    bus().EmitMessage("r1");
    bus().EmitMessage("r2");
    EXPECT_EQ(journal, (std::vector<std::string>{"A:r1:", "C:r1:"}));
}

TEST_F(MessageManagerTest, EmptiedRouteDeliversToNobody) {
    Recorder a("A", journal);
    bus().AddListener("r", &a);
    bus().RemoveListener("r", &a);
    bus().RemoveListener("r", &a);
    bus().RemoveListener("other", &a);
    bus().EmitMessage("r");
    EXPECT_TRUE(journal.empty());
}

TEST_F(MessageManagerTest, FailingListenerIsLoggedAndTheRestStillHear) {
    std::vector<std::string> errors;
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
    });
    Recorder a("A", journal), b("B", journal, true), c("C", journal);
    for (auto* h : {&a, &b, &c}) bus().AddListener(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, h);
    bus().EmitMessage(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, PlayerPropertyType::FOOD);
    // The hook fills a local vector by reference and the log outlives the test, so it comes off
    // before the vector dies.
    platform::Log::GetInstance().RemoveHook(hook);
    // Three entries: A, B just before its throw, and C after it. The log gets two error lines,
    // first the route and payload, then the exception's text.
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "EmitMessage err:route=MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY,msg=FOOD", "listener broke"}));
}

// Something thrown that is no standard exception must not escape the emission either.
TEST_F(MessageManagerTest, ListenerThrowingANonStandardValueIsLoggedAndTheRestStillHear) {
    struct Thrower : IMessageHandler {
        void MessageCallbackHandler(const std::string&, const MessagePayload&) override { throw 7; }
    };
    std::vector<std::string> errors;
    auto hook = platform::Log::GetInstance().AddHook([&](const platform::LogLine& line) {
        if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
    });
    Recorder a("A", journal), c("C", journal);
    Thrower b;
    // The list type is spelled out because Recorder* and Thrower* give a braced list no single
    // type to deduce.
    for (IMessageHandler* h : std::initializer_list<IMessageHandler*>{&a, &b, &c}) bus().AddListener(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, h);
    bus().EmitMessage(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, std::string("p1"));
    platform::Log::GetInstance().RemoveHook(hook);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:MSG_SELECT_PROP_ITEM_NOTIFY:p1", "C:MSG_SELECT_PROP_ITEM_NOTIFY:p1"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"EmitMessage err:route=MSG_SELECT_PROP_ITEM_NOTIFY,msg=p1", "unknown exception"}));
}

TEST_F(MessageManagerTest, WithoutInitEverythingIsIgnored) {
    bus().Deinit();
    Recorder a("A", journal);
    // After Deinit this registration is dropped, not kept for the next Init.
    bus().AddListener("r", &a);
    bus().EmitMessage("r");
    bus().RemoveListenerAll(&a);
    EXPECT_TRUE(journal.empty());
    bus().Init();  // a fresh table: nothing survives from before
    bus().EmitMessage("r");
    EXPECT_TRUE(journal.empty());
}

TEST(MessagePayloadText, EachKindHasItsTextForm) {
    EXPECT_EQ(MessagePayloadText({}), "");
    EXPECT_EQ(MessagePayloadText(std::string("p1")), "p1");
    EXPECT_EQ(MessagePayloadText(PlayerPropertyType::CUR_WORKMAN), "CUR_WORKMAN");
    EXPECT_EQ(MessagePayloadText(AddPlayerProperty{1, 2, 3, 4, 0}), "AddPlayerProperty");
}

TEST_F(MessageManagerTest, SelectionMessageMarksOnlyTheMatchingItem) {
    struct PropItem : IMessageHandler {
        explicit PropItem(std::string id, bool shown = false) : propId(std::move(id)), selected(shown) {}
        std::string propId;
        bool selected;
        void MessageCallbackHandler(const std::string&, const MessagePayload& msg) override {
            // Each item decides for itself, so one message both selects the new item and clears
            // the old one. std::get throws if the payload holds another kind.
            selected = std::get<std::string>(msg) == propId;
        }
    };
    // p2 starts selected, so its false at the end proves that the message cleared it.
    PropItem p1("p1"), p2("p2", true), p3("p3");
    for (auto* item : {&p1, &p2, &p3}) bus().AddListener(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, item);
    bus().EmitMessage(Constant::MSG_SELECT_PROP_ITEM_NOTIFY, std::string("p1"));
    EXPECT_TRUE(p1.selected);
    EXPECT_FALSE(p2.selected);
    EXPECT_FALSE(p3.selected);
}

}  // namespace
