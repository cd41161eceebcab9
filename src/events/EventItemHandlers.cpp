/*
 * Looks up the handler for an item's type in a table built once on first use, and steps over items
 * it cannot run.
 */
#include "events/EventItemHandlers.h"

namespace {

void StepOverUnknown(EventItemRun& run) {
    run.LogItemError("未知的事件类型 " + std::to_string(static_cast<int32_t>(run.Item().type)));
    run.Continue();
}

}  // namespace

const EventItemHandlers::Table& EventItemHandlers::Handlers() {
    static const Table table = [] {
        Table t;
        // Filled first, so that a type no family registers is logged and stepped over instead of
        // calling a null pointer.
        t.fill(&StepOverUnknown);
        RegisterFlow(t);
        RegisterVariables(t);
        RegisterTravel(t);
        RegisterDialogue(t);
        RegisterSound(t);
        RegisterWorld(t);
        return t;
    }();
    return table;
}

void EventItemHandlers::Dispatch(EventItemRun& run) {
    const EventItemBase& item = run.Item();
    auto index = static_cast<size_t>(item.type);
    // Has to come before the table lookup; a negative type also ends here, as the cast turns it
    // into a very large index.
    if (index >= kTypeCount) return StepOverUnknown(run);
    // NONE has no record of its own; every other type must come with its own record.
    if (item.type != EventType::NONE && !EventItemTypeMatches(item)) {
        run.LogItemError("事件步骤的记录与类型不符：" + std::string(EnumName(item.type)));
        return run.Continue();
    }
    Handlers()[index](run);
}
