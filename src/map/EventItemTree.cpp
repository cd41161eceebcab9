/*
 * Walks the tree of steps in a script. ForEachNestedList knows which step kinds hold lists and
 * goes one level down; ForEachEventItem builds on it to reach every depth.
 */
#include "map/EventItemTree.h"

#include <utility>

void ForEachNestedList(const EventItemBase& item, const std::function<void(const std::string&, const EventItemVector&)>& visit) {
    auto list = [&visit](const std::string& step, const EventItemList& events) {
        if (events) visit(step, *events);
    };
    // The index counts options without a list too: if only the second of three has none, the
    // labels are o0 and o2.
    auto options = [&list](const std::optional<std::vector<OptionItem>>& options) {
        if (options)
            for (size_t k = 0; k < options->size(); ++k) list("o" + std::to_string(k), (*options)[k].events);
    };
    if (auto* branch = dynamic_cast<const EventItemConditionBranch*>(&item)) {
        list("t", branch->eventsTrue);
        list("f", branch->eventsFalse);
    } else if (auto* select = dynamic_cast<const EventItemSelectBranch*>(&item)) {
        options(select->options);
    } else if (auto* commit = dynamic_cast<const EventItemCommitPropBranch*>(&item)) {
        options(commit->options);
    } else if (auto* game = dynamic_cast<const EventItemSmallGame*>(&item)) {
        options(game->options);
    } else if (auto* judge = dynamic_cast<const EventItemConditionSwitch*>(&item)) {
        if (judge->judgeItems)
            for (size_t k = 0; k < judge->judgeItems->size(); ++k) list("j" + std::to_string(k), (*judge->judgeItems)[k].events);
    }
}

void ForEachEventItem(const EventItemList& items, const std::function<void(const EventItemBase&)>& visit) {
    if (!items) return;
    // Each entry: a list and the index of its next item.
    std::vector<std::pair<const EventItemVector*, size_t>> stack{{&*items, 0}};
    // Reused for each step to save allocations, so it must be cleared before each collection.
    std::vector<const EventItemVector*> nested;
    while (!stack.empty()) {
        // These are references into the stack and become invalid when emplace_back reallocates it,
        // so next is advanced before anything is pushed.
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        const EventItemBase* item = (*list)[next++].get();
        if (!item) continue;
        // A step comes before its nested steps: for A with true list B and false list C, followed
        // by D, the order is A, B, C, D.
        visit(*item);
        nested.clear();
        ForEachNestedList(*item, [&nested](const std::string&, const EventItemVector& sub) { nested.push_back(&sub); });
        // Pushed last to first, so the first nested list is walked first.
        for (auto it = nested.rbegin(); it != nested.rend(); ++it) stack.emplace_back(*it, 0);
    }
}
