// One child map on a real view: placement, blocked cells, filler blocks that follow the show
// states, arrival, removal and the all-monsters rule.
#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "play/PlayViews.h"

namespace {

using namespace playtest;
using platform::LogLevel;

Condition SwitchOn(int32_t key) {
    Condition condition;
    condition.switch1 = SwitchCondition{key, true};
    return condition;
}

std::vector<MapRect> ShownFillers(const ChildMapController& child) {
    platform::Json state = platform::Json::object();
    child.FillAutomationState(state);
    std::vector<MapRect> out;
    for (const auto& rect : state["fillers"]) out.push_back({rect[0], rect[1], rect[2], rect[3]});
    return out;
}

class ChildMapTest : public ::testing::Test {
protected:
    PlayEnvironment env{"childmap"};
};

TEST_F(ChildMapTest, PlacesViewsByTheGridWithATwoUnitGap) {
    auto npc = Element("npc", ElementType::NPC, {0, 0, 3, 2});
    auto block = Element("rock", ElementType::NONE, {20, 26, 1, 1});
    ChildMapController& child = env.BuildChildMap(Map("m", {Child("1", {0, 0}, {npc, block})}));
    // Cells of 720 / 21 by 900 / 27; the view's origin is its centre, y up.
    const float cw = 720.0f / 21, ch = 900.0f / 27;
    platform::ui::Node* view = child.GetElement("npc")->GetNode();
    EXPECT_FLOAT_EQ(view->localPosition.x, cw * 1.5f - 360);
    EXPECT_FLOAT_EQ(view->localPosition.y, ch * (27 - 1.0f) - 450);
    EXPECT_FLOAT_EQ(view->size.x, 3 * cw - 2);
    EXPECT_FLOAT_EQ(view->size.y, 2 * ch - 2);
    // The blocked cell has a view but no controller; its cell is never filled.
    EXPECT_EQ(child.GetElements().size(), 1u);
    platform::ui::Node* rock = child.GetNode()->FindChild("Block_rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->localPosition.x, cw * 20.5f - 360);
    EXPECT_FLOAT_EQ(rock->localPosition.y, ch * 0.5f - 450);
    child.AutoFillBlock();
    for (const MapRect& rect : ShownFillers(child)) {
        EXPECT_FALSE(rect.x <= 20 && 20 < rect.x + rect.width && rect.y <= 26 && 26 < rect.y + rect.height);
        EXPECT_FALSE(rect.x < 3 && rect.y < 2);
    }
}

TEST_F(ChildMapTest, FillersFollowTheShowStatesOnTheNextFrameAndArePooled) {
    auto gate = Element("gate", ElementType::EMPTY, {10, 13, 1, 1});
    gate->showCondition = SwitchOn(5);
    auto monster = Element("wolf", ElementType::MONSTER, {0, 0, 21, 1});
    ChildMapController& child = env.BuildChildMap(Map("m", {Child("1", {0, 0}, {gate, monster})}));
    child.OnPlayerEnter();
    EXPECT_TRUE(ShownFillers(child).empty()) << "filled on the next frame, not at once";
    env.Frame();
    // The hidden gate leaves its cell free: one block below the monster's row.
    EXPECT_EQ(ShownFillers(child), (std::vector<MapRect>{{0, 1, 21, 26}}));

    MapDataManager::GetInstance().OperationSwitch(5, true, false);
    child.UpdateElementActiveState();
    env.Frame();
    EXPECT_EQ(ShownFillers(child), (std::vector<MapRect>{{0, 1, 10, 26}, {10, 1, 1, 12}, {10, 14, 1, 13}, {11, 1, 10, 26}}));
    EXPECT_EQ(child.FillerPoolSize(), 4u);

    MapDataManager::GetInstance().OperationSwitch(5, false, false);
    child.UpdateElementActiveState();
    env.Frame();
    EXPECT_EQ(ShownFillers(child).size(), 1u);
    EXPECT_EQ(child.FillerPoolSize(), 4u) << "surplus fillers are hidden, not destroyed";
}

// Blocks are drawn as one mass: each covers its whole cells, its tiling goes on from the child
// map's corner, and it draws its rim only along sides that meet no other block.
TEST_F(ChildMapTest, BlocksTileAsOneMassWithARimWhereTheyMeetElements) {
    using namespace platform::ui;
    auto wall = Element("wall", ElementType::NPC, {5, 0, 1, 27});
    auto rock = Element("rock", ElementType::NONE, {10, 10, 1, 1});
    auto well = Element("well", ElementType::EMPTY, {15, 5, 1, 1});
    // On the game's own template, whose blocks are tiled images.
    MapData map = Map("m", {Child("1", {0, 0}, {wall, rock, well})});
    env.WriteMap(map);
    ASSERT_TRUE(MapDataManager::GetInstance().LoadMapData("m", "1"));
    std::shared_ptr<Node> view = PlayViews::Instantiate(ChildMapController::kTemplate);
    ASSERT_NE(view, nullptr);
    env.ui.Root().AddChild(view);
    ChildMapController& child = *view->GetBehaviour<ChildMapController>();
    child.InitChidMap(MapDataManager::GetInstance().GetMapStaticData(), MapDataManager::GetInstance().GetChildMapDatas()[0]);
    child.OnPlayerEnter();
    env.Frame();
    const float cw = 720.0f / 21, ch = 900.0f / 27;
    auto imageAt = [&](int x, int y) -> const Image* {
        for (const auto& view : child.GetNode()->Children()) {
            if (!view->ActiveSelf() || !(view->Name() == "Filler" || view->Name().starts_with("Block_"))) continue;
            const Image* image = view->GetImage();
            Vec2 corner{image->tileOffset.x / cw, image->tileOffset.y / ch};
            float w = view->size.x / cw, h = view->size.y / ch;
            if (corner.x <= x + 0.01f && x + 0.99f < corner.x + w && corner.y <= y + 0.01f && y + 0.99f < corner.y + h) return image;
        }
        return nullptr;
    };
    // Left of the wall: one block of five columns whose only rim faces the wall.
    const Image* left = imageAt(0, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->tileEdges, unsigned{kTileRight});
    EXPECT_EQ(left->tileOffset, (Vec2{0, 0}));
    // The blocked rock sits inside the mass: no rim at all, its tiling continued.
    const Image* stone = child.GetNode()->FindChild("Block_rock")->GetImage();
    EXPECT_EQ(stone->tileEdges, 0u);
    EXPECT_EQ(stone->tileOffset, (Vec2{10 * cw, 10 * ch}));
    EXPECT_FLOAT_EQ(child.GetNode()->FindChild("Block_rock")->size.x, cw) << "blocks meet without a gap";
    // Above and below the well, the blocks' rims face it; the one holding the well's column
    // beside the wall faces the wall.
    EXPECT_EQ(imageAt(15, 4)->tileEdges, unsigned{kTileBottom});
    EXPECT_EQ(imageAt(15, 6)->tileEdges, unsigned{kTileTop});
    EXPECT_EQ(imageAt(6, 5)->tileEdges, unsigned{kTileLeft});
}

// A name wider than its element runs past its sides; the neighbouring blocks never cover it.
TEST_F(ChildMapTest, ElementViewsAreDrawnOverBlocksAndFillers) {
    auto npc = Element("npc", ElementType::NPC, {5, 5, 1, 1});
    auto rock = Element("rock", ElementType::NONE, {6, 5, 1, 1});  // listed after the element
    ChildMapController& child = env.BuildChildMap(Map("m", {Child("1", {0, 0}, {npc, rock})}));
    child.OnPlayerEnter();
    env.Frame();
    ASSERT_FALSE(ShownFillers(child).empty());
    const auto& views = child.GetNode()->Children();
    size_t lastBlock = 0, firstElement = views.size();
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i]->Name() == "Filler" || views[i]->Name().starts_with("Block_")) lastBlock = i;
        else if (views[i]->Name().starts_with("Element_")) firstElement = std::min(firstElement, i);
    }
    EXPECT_LT(lastBlock, firstElement);
    EXPECT_LT(firstElement, views.size());
}

TEST_F(ChildMapTest, AFillAroundChildMapShowsNoFiller) {
    ChildMapData data = Child("1", {0, 0}, {Element("e", ElementType::EMPTY, {1, 1, 1, 1})});
    data.isFillAround = true;
    ChildMapController& child = env.BuildChildMap(Map("m", {data}));
    child.OnPlayerEnter();
    env.Frame();
    EXPECT_EQ(child.FillerPoolSize(), 0u);
}

TEST_F(ChildMapTest, BadElementsAreSkippedWithAWarning) {
    testsupport::LogCapture log;
    auto first = Element("same", ElementType::NPC, {0, 0, 1, 1});
    auto second = Element("same", ElementType::MONSTER, {5, 5, 1, 1});
    auto odd = Element("odd", static_cast<ElementType>(42), {2, 2, 1, 1});
    auto clipped = Element("edge", ElementType::EMPTY, {-1, -1, 2, 2});
    ChildMapController& child = env.BuildChildMapFrom(std::make_shared<MapData>(Map("m", {Child("1", {0, 0}, {first, second, odd, clipped})})));
    ASSERT_EQ(child.GetElements().size(), 2u);
    EXPECT_EQ(child.GetElement("same")->GetElementType(), ElementType::NPC) << "the first of a duplicate id is kept";
    auto warnings = log.Texts(LogLevel::Warning);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) { return w == "Invaild element type42"; }));
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("same") != std::string::npos; }));
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("edge (-1,-1)") != std::string::npos; }));
    child.AutoFillBlock();
    child.AutoFillBlock();
    // The element at (-1, -1) covers only cell (0, 0) of the grid; fills warn no more.
    for (const MapRect& rect : ShownFillers(child)) EXPECT_FALSE(rect.x == 0 && rect.y == 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(ChildMapTest, RemovingTheLastMonsterRaisesTheClearTriggerOnTheOthers) {
    auto wolf = Element("wolf", ElementType::MONSTER, {0, 0, 1, 1});
    auto boar = Element("boar", ElementType::MONSTER, {1, 0, 1, 1});
    auto chest = Element("chest", ElementType::EMPTY, {2, 0, 1, 1});
    chest->eventDataList.emplace().push_back(TriggerEvent(EventTriggerType::CHILD_MAP_MONSTER_CLEAR));
    ChildMapController& child = env.BuildChildMap(Map("m", {Child("1", {0, 0}, {wolf, boar, chest})}));
    child.RemoveElement("wolf");
    EXPECT_EQ(env.Parameter(1), 0) << "a monster is left";
    child.RemoveElement("boar");
    EXPECT_EQ(env.Parameter(1), 10);
    EXPECT_EQ(child.GetElement("boar"), nullptr);
}

TEST_F(ChildMapTest, AllMonstersDeadCountsSwitchedOffMonstersAsDead) {
    auto wolf = Element("wolf", ElementType::MONSTER, {0, 0, 1, 1});
    ChildMapData data = Child("1", {0, 0}, {wolf});
    data.isAllMonsterDead = true;
    // A record left switched off by an earlier visit (the monster was killed then).
    auto record = std::make_shared<ElementRuntimeDataBase>(ElementType::MONSTER);
    record->mActive(false);
    ChildMapController& child = env.BuildChildMap(Map("m", {data}));
    EXPECT_FALSE(child.ElementMonsterAllDead()) << "a monster stands";
    MapDataManager::GetInstance().AddElementRuntimeData("wolf", record);
    child.RestAllElement();  // rebuilt from scratch: a fresh record again
    EXPECT_FALSE(child.ElementMonsterAllDead());
    MapDataManager::GetInstance().AddElementRuntimeData("wolf", record);
    child.GetElement("wolf")->InitElement(wolf);
    EXPECT_FALSE(child.GetElement("wolf")->IsDead);
    EXPECT_TRUE(child.ElementMonsterAllDead());

    ChildMapData relaxed = Child("2", {0, 0}, {Element("bear", ElementType::MONSTER, {0, 0, 1, 1})});
    ChildMapController& other = env.BuildChildMap(Map("n", {relaxed}));
    EXPECT_TRUE(other.ElementMonsterAllDead()) << "a child map that does not ask for a cleared field";
}

TEST_F(ChildMapTest, ChangeElementPositionMovesOnlyTheView) {
    auto npc = Element("npc", ElementType::NPC, {0, 0, 2, 2});
    ChildMapController& child = env.BuildChildMap(Map("m", {Child("1", {0, 0}, {npc})}));
    EventItemChangePosition change;
    change.elementID = "npc";
    change.position = {19, 25};
    child.ChangeElementPosition(change);
    platform::ui::Node* view = child.GetElement("npc")->GetNode();
    EXPECT_FLOAT_EQ(view->localPosition.x, 720.0f / 21 * 20 - 360);
    EXPECT_FLOAT_EQ(view->localPosition.y, 900.0f / 27 * 1 - 450);
    child.AutoFillBlock();
    for (const MapRect& rect : ShownFillers(child)) EXPECT_FALSE(rect.x == 0 && rect.y == 0) << "the occupancy stays";
}

}  // namespace
