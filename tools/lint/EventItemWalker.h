#pragma once
// Visits every item of an event's step list and of the lists nested in its branches (condition
// branches, options, judge items), in file order, with a stack of its own so that no depth of
// nesting deepens the call stack.
#include <functional>

#include "map/EventData.h"

void ForEachEventItem(const EventItemList& items, const std::function<void(const EventItemBase&)>& visit);
