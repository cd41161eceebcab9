/*
 * Visits an item before anything nested in it, keeping its place in each open list on a heap
 * stack. NestedLists finds the lists an item holds; the loop pushes them and resumes the outer
 * list once they are used up. For a branch B with true item t and false item f, followed by C, the
 * order is B, t, f, C.
 */
#include "EventItemWalker.h"

#include <utility>
#include <vector>

namespace {

using ItemVector = std::vector<std::shared_ptr<EventItemBase>>;

// The nested lists of an item, in file order.
void NestedLists(const EventItemBase& item, std::vector<const ItemVector*>& out) {
    // Collects pointers into the item itself, not copies, so the visitor must leave the lists
    // unchanged during the walk.
    auto add = [&out](const EventItemList& list) {
        if (list) out.push_back(&*list);
    };
    auto options = [&add](const std::optional<std::vector<OptionItem>>& list) {
        if (list)
            for (const OptionItem& option : *list) add(option.events);
    };
    if (auto* branch = dynamic_cast<const EventItemConditionBranch*>(&item)) {
        add(branch->eventsTrue);
        add(branch->eventsFalse);
    } else if (auto* select = dynamic_cast<const EventItemSelectBranch*>(&item)) {
        options(select->options);
    } else if (auto* commit = dynamic_cast<const EventItemCommitPropBranch*>(&item)) {
        options(commit->options);
    } else if (auto* game = dynamic_cast<const EventItemSmallGame*>(&item)) {
        options(game->options);
    } else if (auto* judge = dynamic_cast<const EventItemConditionSwitch*>(&item)) {
        if (judge->judgeItems)
            for (const JudgeItem& entry : *judge->judgeItems) add(entry.events);
    }
}

}  // namespace

void ForEachEventItem(const EventItemList& items, const std::function<void(const EventItemBase&)>& visit) {
    if (!items) return;
    // Each entry: a list and the index of its next item.
    std::vector<std::pair<const ItemVector*, size_t>> stack{{&*items, 0}};
    std::vector<const ItemVector*> nested;
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        // The index advances before anything is pushed, because emplace_back may move the stack's
        // entries and leave list and next dangling. It also moves past a null item, which would
        // otherwise be met forever.
        const EventItemBase* item = (*list)[next++].get();
        if (!item) continue;
        visit(*item);
        nested.clear();
        NestedLists(*item, nested);
        // Pushed last to first, so the first nested list is walked first.
        for (auto it = nested.rbegin(); it != nested.rend(); ++it) stack.emplace_back(*it, 0);
    }
}
