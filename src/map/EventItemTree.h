#pragma once
// Walking an event's item tree: the lists nested in a step (the arms of a condition branch, the
// options of a select, prop-commit or small-game step, the judge items of a multi-way branch) and
// every step of a list with all that is nested in it. The saved event queue names steps by their
// place in this tree; the content checker reads every step through it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/EventData.h"

using EventItemVector = std::vector<std::shared_ptr<EventItemBase>>;

// The lists nested in item, in file order, each with the step that names it in a path: "t" and
// "f" for the arms of a condition branch, "o<k>" for option k, "j<k>" for judge item k.
void ForEachNestedList(const EventItemBase& item, const std::function<void(const std::string&, const EventItemVector&)>& visit);

// Every step of items and of the lists nested in it, in file order (a step before what is nested
// in it), with a stack of its own so that no depth of nesting deepens the call stack.
void ForEachEventItem(const EventItemList& items, const std::function<void(const EventItemBase&)>& visit);
