/*
 * Builds one fixed tree of event steps and checks the two ways of walking it: ForEachEventItem
 * goes through every nested list, while ForEachNestedList reports just the lists directly under
 * one step. Step ids are numbered in the expected visiting order, so a wrong order or a skipped
 * list shows up as a wrong id sequence.
 */
#include <gtest/gtest.h>

#include "map/EventItemTree.h"

namespace {

template <typename T = EventItemBase>
std::shared_ptr<T> Step(const std::string& id) {
    auto step = std::make_shared<T>();
    step->uniqueId = id;
    return step;
}

EventItemList List(std::vector<std::shared_ptr<EventItemBase>> items) { return EventItemList(std::move(items)); }

// 1: branch(t: 2, select(o0: 4, o1: none, o2: 5); f: 6), 7: switch(j0: 8), 9, with an empty
// entry that is no step, and a small game whose one option has the step 11.
EventItemList Tree() {
    auto select = Step<EventItemSelectBranch>("3");
    // Option 1 keeps its events unset, so the names run o0, o2: a name carries the option's index,
    // not a count of the lists found.
    select->options = std::vector<OptionItem>(3);
    (*select->options)[0].events = List({Step("4")});
    (*select->options)[2].events = List({Step("5")});
    auto branch = Step<EventItemConditionBranch>("1");
    branch->eventsTrue = List({Step("2"), select});
    branch->eventsFalse = List({Step("6")});
    auto judge = Step<EventItemConditionSwitch>("7");
    judge->judgeItems = std::vector<JudgeItem>(1);
    (*judge->judgeItems)[0].events = List({Step("8")});
    auto game = Step<EventItemSmallGame>("10");
    game->options = std::vector<OptionItem>(1);
    (*game->options)[0].events = List({Step("11")});
    // The null entry takes up index 2, which is why the second test finds step 9 at index 3 and
    // the game at index 4.
    return List({branch, judge, nullptr, Step("9"), game});
}

TEST(EventItemTreeTest, EveryStepInFileOrderEachBeforeWhatIsNestedInIt) {
    std::vector<std::string> seen;
    ForEachEventItem(Tree(), [&seen](const EventItemBase& step) { seen.push_back(MapText(step.uniqueId)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    ForEachEventItem(std::nullopt, [](const EventItemBase&) { ADD_FAILURE() << "no list, no step"; });
}

TEST(EventItemTreeTest, NestedListsAreNamedByArmOptionOrJudgeItem) {
    EventItemList tree = Tree();
    auto names = [](const EventItemBase& step) {
        std::vector<std::string> out;
        // The select step counts as one of the two items in t:2; its own lists appear when it is
        // passed in itself.
        ForEachNestedList(step, [&out](const std::string& name, const EventItemVector& list) {
            out.push_back(name + ":" + std::to_string(list.size()));
        });
        return out;
    };
    // The cast relies on Tree() putting the branch first.
    const auto& branch = static_cast<const EventItemConditionBranch&>(*(*tree)[0]);
    EXPECT_EQ(names(branch), (std::vector<std::string>{"t:2", "f:1"}));
    EXPECT_EQ(names(*(*branch.eventsTrue)[1]), (std::vector<std::string>{"o0:1", "o2:1"}));
    EXPECT_EQ(names(*(*tree)[1]), (std::vector<std::string>{"j0:1"}));
    EXPECT_EQ(names(*(*tree)[3]), std::vector<std::string>{});
    EXPECT_EQ(names(*(*tree)[4]), (std::vector<std::string>{"o0:1"}));
}

}  // namespace
