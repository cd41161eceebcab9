/*
 * Sums up in notes which element kinds and event item kinds the maps use. Both halves work alike:
 * they gather from the maps first, then go through the enum by number, so that kinds nobody uses
 * are listed as well. They share only the report and the map linter, so neither depends on the
 * other having run.
 */
#include "CoverageSummary.h"

#include <map>
#include <set>
#include <string>

#include "map/EventItemTree.h"

namespace {

// The loops run from 1 up to and including this value, so it has to be the last enumerator and the
// values may have no gaps; a kind numbered above it would go unlisted.
constexpr int kElementKinds = static_cast<int>(ElementType::ADVERTISING);
constexpr int kEventItemKinds = static_cast<int>(EventType::CONDITION_BRANCH_MORE);

std::string List(const std::string& head, const std::string& items) { return head + (items.empty() ? "none" : items); }

// The first item gets no separator: adding A and then B to an empty list gives "A", then "A, B".
void Append(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

}  // namespace

void CoverageSummary::Run() {
    ElementKinds();
    EventItemKinds();
}

void CoverageSummary::ElementKinds() {
    std::map<std::string, std::map<ElementType, int>> counts;  // map id -> kind -> elements
    mMaps.ForEachElement([&counts](const std::string& mapId, const ElementDataBase& element) {
        if (element.type != ElementType::NONE) ++counts[mapId][element.type];
    });
    std::map<ElementType, int> mapsWith;
    for (const auto& [mapId, entry] : mMaps.Maps()) {
        // Indexing makes an empty entry for a map without elements, so that map still gets its
        // note, with a total of 0.
        const auto& kinds = counts[mapId];
        int total = 0;
        std::string shown, missing;
        for (int k = 1; k <= kElementKinds; ++k) {
            auto kind = static_cast<ElementType>(k);
            auto it = kinds.find(kind);
            if (it == kinds.end()) {
                Append(missing, std::string(EnumName(kind)));
                continue;
            }
            total += it->second;
            // Counts maps, not elements: a kind standing 5 times on one map and twice on another
            // ends at 2 here.
            ++mapsWith[kind];
            Append(shown, std::string(EnumName(kind)) + " " + std::to_string(it->second));
        }
        size_t children = entry.second.childs ? entry.second.childs->size() : 0;
        mReport.Note("map " + mapId + ": " + std::to_string(children) + " child maps, " + std::to_string(total) +
                     " elements (" + (shown.empty() ? "none" : shown) + "); no " + (missing.empty() ? "kind missing" : missing));
    }
    std::string spread;
    for (int k = 1; k <= kElementKinds; ++k) {
        auto kind = static_cast<ElementType>(k);
        // A kind that stands on no map has no entry yet, and indexing yields 0 for it.
        Append(spread, std::string(EnumName(kind)) + " " + std::to_string(mapsWith[kind]));
    }
    mReport.Note("maps holding each element kind: " + spread);
}

void CoverageSummary::EventItemKinds() {
    std::set<EventType> used;
    mMaps.ForEachEvent([&used](const EventData& event) {
        ForEachEventItem(event.events, [&used](const EventItemBase& item) { used.insert(item.type); });
    });
    std::string shown, missing;
    int count = 0;
    for (int k = 1; k <= kEventItemKinds; ++k) {
        auto kind = static_cast<EventType>(k);
        if (used.count(kind)) {
            ++count;
            Append(shown, std::string(EnumName(kind)));
        } else {
            Append(missing, std::string(EnumName(kind)));
        }
    }
    mReport.Note("event item kinds used: " + std::to_string(count) + " of " + std::to_string(kEventItemKinds) + " (" +
                 (shown.empty() ? "none" : shown) + "); " + List("unused: ", missing));
}
