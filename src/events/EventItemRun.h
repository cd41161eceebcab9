#pragma once
// What an item handler works with: the item, its executor, the map and widget hosts, and the
// way on. A handler either calls Continue() before it returns (the walk goes on at once) or
// takes Later() and hands that continuation to whoever finishes the work.
#include <string>

#include "events/EventContinuation.h"
#include "map/EventData.h"

class EventExecutor;
class IEventMapHost;
class IEventWidgetHost;

class EventItemRun {
public:
    EventItemRun(EventExecutor& executor, const EventItemBase& item) : mExecutor(executor), mItem(item) {}

    const EventItemBase& Item() const { return mItem; }
    // The item as its record; the dispatch has checked that the record matches the type.
    template <typename T>
    const T& As() const { return static_cast<const T&>(mItem); }
    EventExecutor& Executor() { return mExecutor; }

    // The hosts, or nullptr with an error logged that names the item ("what" says what was asked).
    IEventMapHost* MapHost(const char* what);
    IEventWidgetHost* WidgetHost(const char* what);
    // Whether the event has an owning element; logs an error naming the item when it has none.
    bool RequireElement();

    void Continue();
    EventContinuation Later();

    // An error log naming the event and the item, for content the walk steps over.
    void LogItemError(const std::string& what) const;

private:
    EventExecutor& mExecutor;
    const EventItemBase& mItem;
};

using EventItemHandler = void (*)(EventItemRun& run);
