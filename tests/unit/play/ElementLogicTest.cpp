// The small rules of the element kinds that need no view: producer looks and time texts,
// where a passage leads, and the turn of bubble texts.
#include <limits>

#include <gtest/gtest.h>

#include "map/ElementRuntimeDataBase.h"
#include "map/MapData.h"
#include "play/element/BubbleTexts.h"
#include "play/element/PassageRoute.h"
#include "play/element/ProduceLook.h"

namespace {

// Runs the produce look, passage route and bubble text rules directly on plain values, without
// starting a map. The tests share no state, as each builds its own input. The produce test carries
// one runtime object through a whole cycle of waiting, ready and collected, so its checks depend
// on the writes before them. The other two feed small tables of cases to one function and compare
// the answers.
TEST(ProduceLookState, FollowsCoolDownAndCollection) {
    ElementRuntimeDataBase runtime(ElementType::PRODUCE);
    EXPECT_EQ(ProduceLook::StateOf(runtime), ProduceState::IDLE);
    runtime.mCoolDown(30);
    runtime.mCoolDownEndClicked(false);
    EXPECT_EQ(ProduceLook::StateOf(runtime), ProduceState::PRODUCING);
    EXPECT_EQ(ProduceLook::Text(ProduceState::PRODUCING, 30), "30秒");
    EXPECT_EQ(ProduceLook::Text(ProduceState::PRODUCING, 0.5f), "00秒");  // its last second, truncated
    // Converting NaN to an integer is undefined in C++, so this pins a defined text for it.
    EXPECT_EQ(ProduceLook::Text(ProduceState::PRODUCING, std::numeric_limits<float>::quiet_NaN()), "00秒");
    // With the time at zero the clicked flag decides: false means ready to collect, true means
    // idle again.
    runtime.mCoolDown(0);
    EXPECT_EQ(ProduceLook::StateOf(runtime), ProduceState::PRODUCED);
    EXPECT_EQ(ProduceLook::Text(ProduceState::PRODUCED, 0), "点击收取");
    runtime.mCoolDownEndClicked(true);
    EXPECT_EQ(ProduceLook::StateOf(runtime), ProduceState::IDLE);
    EXPECT_EQ(ProduceLook::Text(ProduceState::IDLE, 0), "");

    ElementDataProduce data;
    data.producingBgResId = "farm_busy";
    data.producedIconResId = "wheat";
    EXPECT_EQ(ProduceLook::For(ProduceState::PRODUCING, data).bg, "farm_busy");
    EXPECT_EQ(ProduceLook::For(ProduceState::PRODUCING, data).icon, "");
    EXPECT_EQ(ProduceLook::For(ProduceState::PRODUCED, data).icon, "wheat");
}

TEST(PassageRouteTarget, NeighbourInEachDirection) {
    std::vector<ChildMapData> childMaps(5);
    const MapVector2 positions[] = {{1, 1}, {1, 0}, {1, 2}, {2, 1}, {0, 1}};
    for (size_t i = 0; i < childMaps.size(); ++i) {
        childMaps[i].id = "c" + std::to_string(i);
        childMaps[i].position = positions[i];
    }
    // TOP leads from (1, 1) to c1 at (1, 0), so y grows downwards. NONE and the unnamed value 12
    // end up at c4, as LEFT does.
    struct Case {
        MoveMask mask;
        const char* expected;
    } cases[] = {{MoveMask::TOP, "c1"}, {MoveMask::BOTTOM, "c2"}, {MoveMask::RIGHT, "c3"},
                 {MoveMask::LEFT, "c4"}, {MoveMask::NONE, "c4"}, {static_cast<MoveMask>(12), "c4"}};
    for (const Case& c : cases) {
        const ChildMapData* target = PassageRoute::Target(childMaps, {1, 1}, c.mask);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->id, c.expected);
    }
    // One step right of (2, 1) is (3, 1), where no child map lies.
    EXPECT_EQ(PassageRoute::Target(childMaps, {2, 1}, MoveMask::RIGHT), nullptr);
    childMaps.push_back(childMaps[3]);
    childMaps.back().id = "later";
    EXPECT_EQ(PassageRoute::Target(childMaps, {1, 1}, MoveMask::RIGHT)->id, "c3");  // the first in file order
}

TEST(BubbleTextsTurn, SaysTextsInTurnSkippingEmptyIds) {
    // The empty id drops out, leaving a and b. Tap n says text (n - 1) % 2, so tap 4 gives index
    // 1, b.
    BubbleTexts two(std::string("a"), std::string(""), std::string("b"));
    const char* expected[] = {"a", "a", "b", "a", "b"};  // before any tap, then taps 1..4
    for (int taps = 0; taps <= 4; ++taps) EXPECT_EQ(two.For(taps), expected[taps]) << taps;
    BubbleTexts none(std::nullopt, std::string(""), std::nullopt);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.For(3), "");
}

}  // namespace
