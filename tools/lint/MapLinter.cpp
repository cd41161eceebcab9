/*
 * Checks the game's maps and common events and reports what would fail or have no effect. Run
 * loads both sets first, since a step may name a map or event of another file. It then walks down
 * from map to child map, element, event, step and operand, handing on a Scope that tells each
 * check which file, map and element it is in. Two passes over the whole set follow: one finds
 * events that run themselves, the other finds child maps that nothing leads to. References are
 * resolved through FindMap, FindChildMap and RunnableEvents, and findings go to mReport.
 */
#include "MapLinter.h"

#include <cmath>
#include <set>
#include <typeinfo>

#include "LintLogCapture.h"
#include "TableLinter.h"
#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"
#include "events/EventExecutor.h"
#include "map/BinarySerializeOpt.h"
#include "map/EventItemTree.h"
#include "map/MapGlobalData.h"
#include "platform/FileSystem.h"
#include "shell/Config.h"
#include "shell/GameConfig.h"
#include "shell/MapConstant.h"

namespace {

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Place texts grow from the outside in: Join("child map 3", "element 12") gives "child map 3 /
// element 12". An empty where, as in the scope of a map's own events, adds no separator.
std::string Join(const std::string& where, const std::string& more) { return where.empty() ? more : where + " / " + more; }

// For messages only: an unset id reads "(no id)", while an id that is set but empty stays empty.
std::string Name(const std::optional<std::string>& id) { return id ? *id : "(no id)"; }

// The record each element type is stored as (its xsi:type; empty for the plain base record).
struct ElementRecord {
    // Points at a typeid object, which lives as long as the program, so the record can be copied
    // without owning anything.
    const std::type_info* type;
    const char* name;
};

// Couples an element's type field with the class it must be read into. CheckElement compares the
// result with the element's run-time class, so a new element kind needs a case here; without one
// the result is empty and that comparison is skipped.
std::optional<ElementRecord> RecordOf(ElementType type) {
    switch (type) {
    case ElementType::NONE:
    case ElementType::ADVERTISING:
        return ElementRecord{&typeid(ElementDataBase), ""};
    case ElementType::MONSTER:
        return ElementRecord{&typeid(ElementDataMonster), "ElementDataMonster"};
    case ElementType::COLLECTION:
        return ElementRecord{&typeid(ElementDataCollection), "ElementDataCollection"};
    case ElementType::PRODUCT:
        return ElementRecord{&typeid(ElementDataProduct), "ElementDataProduct"};
    case ElementType::NPC:
        return ElementRecord{&typeid(ElementDataNPC), "ElementDataNPC"};
    case ElementType::EMPTY:
        return ElementRecord{&typeid(ElmentDataEmpty), "ElmentDataEmpty"};
    case ElementType::PRODUCE:
        return ElementRecord{&typeid(ElementDataProduce), "ElementDataProduce"};
    case ElementType::MOVE:
        return ElementRecord{&typeid(ElmentDataMove), "ElmentDataMove"};
    default:
        return std::nullopt;  // a kind this checker does not know
    }
}

// Gives the position one step away among the child maps, where y grows downwards: from 2, 3 TOP
// gives 2, 2 and RIGHT gives 3, 3. CheckReachable and CheckElementKind both use it, so they agree
// on where a passage leads.
MapVector2 Neighbour(MapVector2 position, MoveMask direction) {
    switch (direction) {
    case MoveMask::TOP:
        --position.y;
        break;
    case MoveMask::BOTTOM:
        ++position.y;
        break;
    case MoveMask::RIGHT:
        ++position.x;
        break;
    default:
        --position.x;  // LEFT, and NONE, which the passage also takes to the left
    }
    return position;
}

// Accepts a rectangle of at least one cell that lies wholly in the grid. CheckChildMaps relies on
// this before it uses the cells as array indices.
bool InsideGrid(const MapRect& r) {
    // The sums are made in 64 bits so that large values cannot wrap: x 2147483647 with width 1
    // gives 2147483648, which is past the edge instead of negative. Both ends are exclusive, so in
    // a grid 21 wide x 20 with width 1 fits, and width 2 does not.
    int64_t right = int64_t{r.x} + r.width, bottom = int64_t{r.y} + r.height;
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && right <= MapConstant::MAP_WIDTH_COUNT &&
           bottom <= MapConstant::MAP_HEIGHT_COUNT;
}

std::string RectText(const MapRect& r) {
    return "x " + std::to_string(r.x) + ", y " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

}  // namespace

// The two loads must come first: checking one map already looks up other maps and the common
// events, and an entry not yet loaded would be reported as missing.
void MapLinter::Run(const std::string& root) {
    LoadMaps(root);
    LoadCommonEvents();
    CheckStartPosition();
    for (const auto& [id, entry] : mMaps) CheckMap(entry.first, entry.second);
    // A common event belongs to no map, so its scope has no map, child map or element.
    // CheckChildMapId and RunnableEvents take the null map to mean any map.
    for (const auto& [id, common] : mCommonEvents)
        CheckEvent({common.file, nullptr, nullptr, nullptr, "event " + id}, *common.event);
    CheckEventCycles();
    CheckReachable();
}

// Reads the map files into mMaps. A file that does not read is reported and left out, so steps
// that name its map are then reported as well.
void MapLinter::LoadMaps(const std::string& root) {
    for (const std::string& name : platform::FileSystem::GetInstance().ListDirectory(root + "/" + Config::STATIC_MAP_DATA_ROOT)) {
        // The size test drops a file named just ".xml", whose map id would be empty.
        if (name.size() <= 4 || !name.ends_with(".xml")) continue;
        const std::string file = Config::STATIC_MAP_DATA_ROOT + name;
        // Cuts off the four characters of the extension: "map1.xml" gives the id "map1".
        const std::string mapId = name.substr(0, name.size() - 4);
        std::optional<MapData> map;
        {
            // The capture lives just for this block, so what the readers log while loading is
            // reported under this file, and lines logged later are not. The map is declared
            // outside the block to outlive it.
            LintLogCapture capture(mReport, file);
            map = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(
                ResourceManager::GetInstance().LoadResourceEditText(file));
        }
        if (!map) {
            mReport.Error(file, "the map does not read, so the game cannot enter map " + Quote(mapId));
            continue;
        }
        // A differing id is an error, but the map is still kept and checked, under the id taken
        // from its file name.
        if (MapText(map->id) != mapId)
            mReport.Error(file, "the map's id " + Quote(MapText(map->id)) + " differs from its file name; the game loads map " +
                                    Quote(mapId) + " from this file");
        // The key is the file name's id, which is what FindMap is asked for. The map is moved in
        // here, so nothing may read the local one afterwards. Checks later hold pointers to the
        // stored maps, and RunnableEvents compares them by address.
        mMaps.emplace(mapId, std::make_pair(file, std::move(*map)));
    }
    if (mMaps.empty()) mReport.Error(Config::STATIC_MAP_DATA_ROOT, "there is no map file");
}

// Takes its file names from MapGlobalData instead of listing a directory. Each event that reads is
// stored by its id for RunnableEvents, CheckEventCycles and the walk in CheckReachable.
void MapLinter::LoadCommonEvents() {
    for (const std::string& name : MapGlobalData::CommonEventFileNames()) {
        const std::string file = Config::COMMON_EVENT_DATA_ROOT + name;
        std::optional<EventData> event;
        {
            LintLogCapture capture(mReport, file);
            event = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(
                ResourceManager::GetInstance().LoadResourceEditText(file));
        }
        if (!event) {
            mReport.Error(file, "the common event does not read; the game skips it");
            continue;
        }
        // A copy, taken before the event is moved into its shared pointer; it is still needed for
        // the messages below.
        const std::string id = MapText(event->id);
        if (id.empty()) mReport.Error(file, "the common event has no id, so no step can run it");
        // The first event of an id stays in the table. A second one is reported and then dropped,
        // so its own steps go unchecked until the ids differ. An event without an id can still be
        // stored, under the empty key, so that its steps are checked.
        auto [it, added] = mCommonEvents.emplace(id, CommonEvent{file, std::make_shared<const EventData>(std::move(*event))});
        if (!added)
            mReport.Error(file, "the id " + Quote(id) + " is also the id of " + it->second.file +
                                    "; two common events with one id stop the game's global data load");
    }
}

// Reports missing targets under the Config table, where the two ids are set. An empty id is passed
// over, and the child map is looked up only once its map is found, so one wrong map id gives one
// message.
void MapLinter::CheckStartPosition() {
    const std::string file = TableFile("Config");
    const std::string mapId = StaticDataInterface::ConfigInfo().GetString("START_MAP_ID");
    const std::string childId = StaticDataInterface::ConfigInfo().GetString("START_CHILD_MAP_ID");
    if (!mapId.empty()) {
        const MapData* map = FindMap(mapId);
        if (!map)
            mReport.Error(file, "START_MAP_ID names the map " + Quote(mapId) + ", which has no map file", "id START_MAP_ID");
        else if (!childId.empty() && !FindChildMap(*map, childId))
            mReport.Error(file,
                          "START_CHILD_MAP_ID names the child map " + Quote(childId) + ", which map " + Quote(mapId) + " lacks",
                          "id START_CHILD_MAP_ID");
    }
    // The main-city button always leads to the same child map.
    const MapData* city = FindMap(GameConfig::MAIN_CITY_MAP_ID);
    // Tests both levels at once: the message is the same whether the whole map or just its child
    // map is missing.
    if (!city || !FindChildMap(*city, GameConfig::MAIN_CITY_CHILD_ID))
        mReport.Error(std::string(Config::STATIC_MAP_DATA_ROOT) + GameConfig::MAIN_CITY_MAP_ID + ".xml",
                      std::string("the main city, child map ") + GameConfig::MAIN_CITY_CHILD_ID + " of map " +
                          GameConfig::MAIN_CITY_MAP_ID + ", is missing; the main-city button leads there");
}

// A child map that no passage, travel step, start position or main-city button leads to can
// never be entered.
void MapLinter::CheckReachable() {
    using Place = std::pair<std::string, std::string>;  // map id, child map id
    // Places whose outgoing ways have been followed. Inserting here before following them ends the
    // walk when child maps lead back to each other.
    std::set<Place> reached;
    // The walk begins at the start position and at the main city. A start that is empty or does
    // not exist falls out at the lookup below, as CheckStartPosition deals with it.
    std::vector<Place> todo = {{StaticDataInterface::ConfigInfo().GetString("START_MAP_ID"),
                                StaticDataInterface::ConfigInfo().GetString("START_CHILD_MAP_ID")},
                               {GameConfig::MAIN_CITY_MAP_ID, GameConfig::MAIN_CITY_CHILD_ID}};
    // The places the steps of a list lead to when run on map mapId, through the events they run.
    auto stepTargets = [&](const std::string& mapId, const MapData& map, const EventItemList& steps, std::vector<Place>& out) {
        // Keys of the events already queued for this list of steps. Without it two events that run
        // each other would be queued for ever.
        std::set<std::string> seen;
        // Lists still to walk. The called events are queued here instead of walked by recursion,
        // so the depth of a call chain does not matter.
        std::vector<const EventItemList*> lists{&steps};
        while (!lists.empty()) {
            const EventItemList* list = lists.back();
            lists.pop_back();
            ForEachEventItem(*list, [&](const EventItemBase& item) {
                // This step names no map, so it stays on the map the steps run on. A common event
                // run from map1 thus leads to a child map of map1, and run from map2 to one of
                // map2.
                if (auto* move = dynamic_cast<const EventItemMoveChildMap*>(&item))
                    out.emplace_back(mapId, MapText(move->childMapId));
                if (auto* travel = dynamic_cast<const EventItemMoveMap*>(&item))
                    out.emplace_back(MapText(travel->mapId), MapText(travel->childMapId));
                if (auto* exec = dynamic_cast<const EventItemExecEvent*>(&item)) {
                    // The map is passed along even inside a common event, because here it is known
                    // which map the steps run on; a map's own event is then looked for on that map
                    // alone.
                    for (const std::string& key : RunnableEvents(&map, MapText(exec->eventId))) {
                        if (!seen.insert(key).second) continue;
                        // A key found here is a common event; the others have the form "mapId/id"
                        // and are matched against the events of this map below.
                        if (auto common = mCommonEvents.find(key); common != mCommonEvents.end()) {
                            lists.push_back(&common->second.event->events);
                        } else if (map.eventDataList) {
                            for (const EventData& event : *map.eventDataList)
                                if (mapId + "/" + MapText(event.id) == key) lists.push_back(&event.events);
                        }
                    }
                }
            });
        }
    };
    while (!todo.empty()) {
        Place place = todo.back();
        todo.pop_back();
        const MapData* map = FindMap(place.first);
        const ChildMapData* child = map ? FindChildMap(*map, place.second) : nullptr;
        // Drops a place that does not exist as well as one already followed. The insert happens
        // only for an existing child map, so reached holds real places.
        if (!child || !reached.insert(place).second) continue;
        // The map's own events count as soon as one of its child maps is reached, whether or not a
        // step there runs them. Conditions are not weighed either, so a child map may count as
        // reachable through a step that does not run in play.
        if (map->eventDataList)
            for (const EventData& event : *map->eventDataList) stepTargets(place.first, *map, event.events, todo);
        if (!child->elements) continue;
        for (const auto& element : *child->elements) {
            if (auto* move = dynamic_cast<const ElmentDataMove*>(element.get())) {
                MapVector2 target = Neighbour(child->position, move->moveMask);
                // The map has child maps here, since one was just found in it. The search stops at
                // the first child map on the target position, in line with the rule that passages
                // lead to the first of two on one place.
                for (const ChildMapData& other : *map->childs)
                    if (other.position == target) {
                        todo.emplace_back(place.first, MapText(other.id));
                        break;
                    }
            }
            if (element->eventDataList)
                for (const EventData& event : *element->eventDataList) stepTargets(place.first, *map, event.events, todo);
        }
    }
    // What the walk did not reach is a warning, not an error: the map still loads, but the player
    // has no way in.
    for (const auto& [mapId, entry] : mMaps)
        if (entry.second.childs)
            for (const ChildMapData& child : *entry.second.childs)
                if (!reached.count({mapId, MapText(child.id)}))
                    mReport.Warning(entry.first,
                                    "no passage, travel step, start position or main-city button leads to this child map",
                                    "child map " + MapText(child.id));
}

// The scope has a map but no child map or element, which fits the map's own values and events. The
// element scopes are built in CheckChildMaps.
void MapLinter::CheckMap(const std::string& file, const MapData& map) {
    Scope scope{file, &map, nullptr, nullptr, ""};
    mTexts.Check(MapText(map.name), file, "", "the map's name");
    // An unset or empty bgmResId is accepted; a set one must lead to a file name in the sound
    // table.
    if (map.bgmResId && !map.bgmResId->empty() && StaticDataInterface::SoundResInfo().GetFileName(*map.bgmResId).empty())
        mReport.Error(file, "bgmResId " + Quote(*map.bgmResId) + " is not a row of the sound table");
    CheckOperand(scope, map.level, "the map's level");
    if (!map.childs || map.childs->empty()) mReport.Error(file, "the map has no child map");
    CheckChildMaps(file, map);
    // Checks the contents of the map's own events. Whether their triggers make sense is judged
    // apart from that, since CheckEvents also serves the events of elements, for which a trigger
    // is right.
    CheckEvents(scope, map.eventDataList);
    // Only elements raise triggers; the map's own events run when a step names them.
    if (map.eventDataList)
        for (const EventData& event : *map.eventDataList)
            if (event.eventTriggerType != EventTriggerType::NONE)
                mReport.Error(file,
                              "the map's own event has the trigger " + std::string(EnumName(event.eventTriggerType)) +
                                  ", which nothing raises: only elements raise triggers, the map's events run only from an "
                                  "EXEC_EVENT step (give the trigger to an element, e.g. a hidden one)",
                              "event " + Name(event.id));
}

// Checks what can only be judged over the whole map, such as ids and positions used twice, and
// passes each element on to CheckElement.
void MapLinter::CheckChildMaps(const std::string& file, const MapData& map) {
    if (!map.childs) return;
    // The two tables for child maps and the one for element ids live outside the loop because they
    // compare across child maps; the cell table is made anew for each child map.
    std::set<std::string> childIds;
    std::map<std::pair<int32_t, int32_t>, std::string> positions;
    std::map<std::string, std::string> elementIds;  // element id -> child map holding it
    for (const ChildMapData& child : *map.childs) {
        const std::string childId = MapText(child.id);
        const std::string where = "child map " + childId;
        if (childId.empty())
            mReport.Error(file, "a child map has no id", where);
        else if (!childIds.insert(childId).second)
            mReport.Error(file, "the child map id is used twice in the map", where);
        // When the position is taken, nothing is inserted and place points at the earlier entry,
        // so the message can name the child map that came first.
        auto [place, free] = positions.emplace(std::make_pair(child.position.x, child.position.y), childId);
        if (!free)
            mReport.Error(
                file,
                "the child map stands on the same position as child map " + place->second + "; passages lead only to the first",
                where);
        // Any sum of the four direction values lies from 0 to 15. A value outside that range gets
        // this one message, and the comparison with the passages is left out, as it would report
        // the same field again.
        if (child.moveMask < 0 || child.moveMask > 15)
            mReport.Error(file, "moveMask is not a sum of 1, 2, 4 and 8", where);
        else
            CheckShownExits(file, child, where);
        // A child map without an element list is valid; it just has nothing more to check here.
        if (!child.elements) continue;
        // Which element covers each cell, to name both of two overlapping elements.
        std::vector<std::vector<const ElementDataBase*>> cells(
            MapConstant::MAP_WIDTH_COUNT, std::vector<const ElementDataBase*>(MapConstant::MAP_HEIGHT_COUNT));
        for (const auto& element : *child.elements) {
            if (!element) continue;
            const std::string id = MapText(element->id);
            // Carries pointers to the map, child map and element, so checks further down can look
            // up neighbours and sibling elements. The pointers refer to the stored map data, not
            // to copies.
            Scope scope{file, &map, &child, element.get(), Join(where, "element " + Name(element->id))};
            if (id.empty()) {
                // An element of type NONE may go without an id, and so several of them can share a
                // map without being taken for duplicates.
                if (element->type != ElementType::NONE)
                    mReport.Error(file, "the element has no id; its saved state needs one", scope.where);
            } else if (auto [other, added] = elementIds.emplace(id, childId); !added)
                mReport.Error(file,
                              "the element id is also used in child map " + other->second +
                                  "; element ids must be unique in the map, their saved state is kept under them",
                              scope.where);
            // The rectangle is judged apart from the id, and CheckElement runs whatever the
            // outcome, so one pass over the file shows all three sorts of problem.
            const MapRect& r = element->rect;
            if (!InsideGrid(r)) {
                mReport.Error(file, "the rectangle (" + RectText(r) + ") is not inside the 21 x 27 grid", scope.where);
            } else {
                // Elements this one has already been reported against, so that two elements
                // sharing many cells give one message, which names the first shared cell.
                std::set<const ElementDataBase*> overlapped;
                // Goes column by column. An element at 0, 0 of size 2 x 2 and a later one at 1, 1
                // of the same size share cell 1, 1, and the later one is reported.
                for (int x = r.x; x < r.x + r.width; ++x)
                    for (int y = r.y; y < r.y + r.height; ++y) {
                        // A reference into the table, so that the assignment at the end of the
                        // loop body marks the cell itself.
                        const ElementDataBase*& cell = cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
                        if (cell && overlapped.insert(cell).second)
                            mReport.Error(file,
                                          "the rectangle overlaps element " + Name(cell->id) + " (first at cell " +
                                              std::to_string(x) + ", " + std::to_string(y) + ")",
                                          scope.where);
                        // The later element takes the cell over, so a third one on it is compared
                        // with the second, not with the first.
                        cell = element.get();
                    }
            }
            CheckElement(scope, *element);
        }
    }
}

// The world map draws a child map's exits from its moveMask; they should be the directions its
// passages lead.
void MapLinter::CheckShownExits(const std::string& file, const ChildMapData& child, const std::string& where) {
    // Adds up the directions the passages lead in. Passages with the values 1 and 4 make 5, and
    // two in the same direction count once because the bits are or-ed. A passage with NONE counts
    // as LEFT, as in Neighbour.
    int32_t passages = 0;
    if (child.elements)
        for (const auto& element : *child.elements)
            if (auto* move = dynamic_cast<const ElmentDataMove*>(element.get()))
                passages |= move->moveMask == MoveMask::NONE ? static_cast<int32_t>(MoveMask::LEFT)
                                                             : static_cast<int32_t>(move->moveMask);
    // A child map without passages gives 0, so its moveMask must be 0 as well to pass.
    if (passages != child.moveMask)
        mReport.Warning(file,
                        "moveMask " + std::to_string(child.moveMask) +
                            " shows other exits on the world map than the passages, which make " + std::to_string(passages),
                        where);
}

// Checks the fields that elements of all kinds share, then hands the rest to CheckElementKind and
// CheckEvents. The scope must be that of this element.
void MapLinter::CheckElement(const Scope& scope, const ElementDataBase& element) {
    std::optional<ElementRecord> record = RecordOf(element.type);
    // typeid gives the element's exact run-time class, so an element stored as the plain base
    // record is caught when its type needs a record of its own. The check goes on after a
    // mismatch.
    if (record && *record->type != typeid(element)) {
        // An empty record name stands for the plain base record, for which the remedy is to leave
        // xsi:type out.
        std::string fix = *record->name ? std::string("xsi:type=\"") + record->name + "\"" : std::string("no xsi:type");
        mReport.Error(scope.file,
                      "type " + std::string(EnumName(element.type)) + " is stored as the wrong record; it needs " + fix,
                      scope.where);
    }
    mTexts.Check(MapText(element.name), scope.file, scope.where, "name");
    CheckImageId(scope, element.bgResId, "bgResId");
    CheckImageId(scope, element.iconResId, "iconResId");
    if (element.soundResId && !element.soundResId->empty() &&
        StaticDataInterface::SoundResInfo().GetFileName(*element.soundResId).empty())
        mReport.Error(scope.file, "soundResId " + Quote(*element.soundResId) + " is not a row of the sound table", scope.where);
    // Both reward fields go through the same test. The loop holds pointers to the optionals, so
    // *reward is the optional and **reward the id in it; the id is read only after it is known to
    // be set.
    for (const auto& [reward, what] : {std::make_pair(&element.everyTapRewordId, "everyTapRewordId"),
                                       std::make_pair(&element.finishedTapRewordId, "finishedTapRewordId")})
        if (*reward && !(*reward)->empty() && !StaticDataInterface::RewardInfo().GetData(**reward))
            mReport.Error(scope.file, std::string(what) + " " + Quote(**reward) + " is not a row of the reward table",
                          scope.where);
    // The finite test is needed beside the comparison: a value that is not a number compares false
    // with 0 and would pass as valid. The same holds for iconScale below.
    if (!std::isfinite(element.tapRequireTime) || element.tapRequireTime < 0)
        mReport.Error(
            scope.file,
            "tapRequireTime is " + std::to_string(element.tapRequireTime) + "; it must be a finite number of seconds, 0 or more",
            scope.where);
    if (!std::isfinite(element.iconScale) || element.iconScale < 0)
        mReport.Error(scope.file, "iconScale is " + std::to_string(element.iconScale) + "; it must be finite and 0 or more",
                      scope.where);
    CheckCondition(scope, element.showCondition, "showCondition");
    CheckElementKind(scope, element);
    // Only a warning, and the events are still checked below, so their contents are in order if
    // the element is later given another type.
    if (element.type == ElementType::NONE && element.eventDataList && !element.eventDataList->empty())
        mReport.Warning(scope.file, "an element of type NONE only blocks its cells; its events never run", scope.where);
    if (element.eventDataList)
        for (const EventData& event : *element.eventDataList)
            if (event.eventTriggerType == EventTriggerType::NONE)
                mReport.Warning(scope.file, "the event's trigger is NONE, so the element never raises it",
                                Join(scope.where, "event " + Name(event.id)));
    CheckEvents(scope, element.eventDataList);
}

// Chooses by the class the element was really read into, not by its type field. An element whose
// type and record disagree is therefore still checked for the fields it does have.
void MapLinter::CheckElementKind(const Scope& scope, const ElementDataBase& element) {
    // An unset or empty id passes, since a prop is optional in both places that use this.
    auto prop = [&](const std::optional<std::string>& id, const std::string& what) {
        if (id && !id->empty() && !StaticDataInterface::PropInfo().GetData(*id))
            mReport.Error(scope.file, what + " " + Quote(*id) + " is not a row of the prop table", scope.where);
    };
    auto texts = [&](const std::optional<std::string>& a, const std::optional<std::string>& b,
                     const std::optional<std::string>& c) {
        mTexts.Check(MapText(a), scope.file, scope.where, "textId1");
        mTexts.Check(MapText(b), scope.file, scope.where, "textId2");
        mTexts.Check(MapText(c), scope.file, scope.where, "textId3");
    };
    if (auto* monster = dynamic_cast<const ElementDataMonster*>(&element)) {
        if (monster->hp <= 0) mReport.Error(scope.file, "hp is not above 0", scope.where);
    } else if (auto* collection = dynamic_cast<const ElementDataCollection*>(&element)) {
        if (collection->tapTimes < 1) mReport.Error(scope.file, "tapTimes is below 1", scope.where);
        // A worker is optional as well; only an id that is set must be found in the worker table.
        const std::string& worker = MapText(collection->WorkResId);
        if (!worker.empty() && !StaticDataInterface::workerInfo().GetDataById(worker))
            mReport.Error(scope.file, "WorkResId " + Quote(worker) + " is not a row of the worker table", scope.where);
        prop(collection->propId, "propId");
        if (collection->propCount < 0) mReport.Error(scope.file, "propCount is negative", scope.where);
        const std::string& animation = MapText(collection->animationResId);
        // Softer than the other table checks because a missing row costs nothing but the
        // animation.
        if (!animation.empty() && StaticDataInterface::ImageResInfo().GetFileName(animation).empty())
            mReport.Warning(scope.file,
                            "animationResId " + Quote(animation) + " is not a row of the image table, so no work animation plays",
                            scope.where);
    } else if (auto* product = dynamic_cast<const ElementDataProduct*>(&element)) {
        prop(product->propId, "propId");
        // Either field alone is enough. A product may give a prop, a player property or both, so
        // the warning needs both to be missing.
        if (MapText(product->propId).empty() && product->getPlayerPropertyType == PlayerPropertyType::NONE)
            mReport.Warning(scope.file, "the product gives nothing: neither propId nor getPlayerPropertyType is set",
                            scope.where);
        CheckOperand(scope, product->getCount, "getCount");
        CheckOperand(scope, product->spendNumber, "spendNumber");
        CheckOperand(scope, product->pamarNumber, "pamarNumber");
    } else if (auto* npc = dynamic_cast<const ElementDataNPC*>(&element)) {
        texts(npc->textId1, npc->textId2, npc->textId3);
    } else if (auto* empty = dynamic_cast<const ElmentDataEmpty*>(&element)) {
        if (empty->tapTimes < 0) mReport.Error(scope.file, "tapTimes is negative", scope.where);
    } else if (auto* produce = dynamic_cast<const ElementDataProduce*>(&element)) {
        CheckImageFile(scope, produce->producingBgResId, "producingBgResId");
        CheckImageFile(scope, produce->producingIconResId, "producingIconResId");
        CheckImageFile(scope, produce->producedBgResId, "producedBgResId");
        CheckImageFile(scope, produce->producedIconResId, "producedIconResId");
    } else if (auto* move = dynamic_cast<const ElmentDataMove*>(&element)) {
        texts(move->textId1, move->textId2, move->textId3);
        if (move->moveMask == MoveMask::NONE)
            mReport.Warning(scope.file, "moveMask is NONE; the passage leads to the left", scope.where);
        // Needs the scope's child map for its position and the scope's map for the neighbours;
        // both are set whenever CheckChildMaps leads here. A passage to the RIGHT from 2, 3 needs
        // a child map at 3, 3.
        MapVector2 target = Neighbour(scope.child->position, move->moveMask);
        bool found = false;
        for (const ChildMapData& other : *scope.map->childs) found = found || other.position == target;
        if (!found)
            mReport.Error(scope.file,
                          "the passage leads nowhere: no child map stands at position " + std::to_string(target.x) + ", " +
                              std::to_string(target.y),
                          scope.where);
    }
}

// Ids have to differ within one list only, so events of two elements may share one. Events without
// an id are not compared with each other.
void MapLinter::CheckEvents(const Scope& scope, const std::optional<std::vector<EventData>>& events) {
    if (!events) return;
    std::set<std::string> ids;
    for (const EventData& event : *events) {
        // A copy for each event, so the longer place text does not pile up from one event to the
        // next.
        Scope inner = scope;
        inner.where = Join(scope.where, "event " + Name(event.id));
        if (event.id && !ids.insert(*event.id).second)
            mReport.Error(scope.file, "the event id is used twice in one list", inner.where);
        CheckEvent(inner, event);
    }
}

// Serves the events of maps and elements as well as the common events; the scope tells them apart
// by which of its pointers are set.
void MapLinter::CheckEvent(const Scope& scope, const EventData& event) {
    CheckCondition(scope, event.execCondition, "execCondition");
    std::map<std::string, int> uniqueIds;
    ForEachEventItem(event.events, [&](const EventItemBase& item) {
        // Reports at exactly the second use, so a uniqueId found on five steps still gives one
        // message. Steps without a uniqueId are not counted.
        if (item.uniqueId && ++uniqueIds[*item.uniqueId] == 2)
            mReport.Error(
                scope.file,
                "the uniqueId is used by more than one step of the event; the goto and the branch splices find only the first",
                Join(scope.where, "step " + *item.uniqueId));
        CheckItem(scope, event, item);
    });
}

// Checks one step by the class it was read into. It needs the whole event as well, because a goto
// is judged by the tags of the event around it.
void MapLinter::CheckItem(const Scope& eventScope, const EventData& event, const EventItemBase& item) {
    Scope scope = eventScope;
    scope.where = Join(eventScope.where, "step " + Name(item.uniqueId));
    const std::string& file = scope.file;
    const std::string& where = scope.where;
    // A step whose type and class disagree is not checked further: the game skips it, so messages
    // about its fields would mislead. Type NONE is let through here, gets a warning of its own,
    // and its fields are still checked.
    if (item.type != EventType::NONE && !EventItemTypeMatches(item)) {
        mReport.Error(file,
                      "type " + std::string(EnumName(item.type)) + " does not match the step's xsi:type; the game skips the step",
                      where);
        return;
    }
    if (item.type == EventType::NONE) mReport.Warning(file, "the step's type is NONE; it does nothing", where);
    auto text = [&](const std::optional<std::string>& value, const std::string& what) {
        mTexts.Check(MapText(value), file, where, what);
    };
    // Takes the outcome of the lookup instead of doing it, because the tables are searched through
    // different methods.
    auto tableId = [&](bool found, const std::optional<std::string>& id, const std::string& what, const std::string& table) {
        if (!found) mReport.Error(file, what + " " + Quote(MapText(id)) + " is not a row of the " + table + " table", where);
    };

    // One branch for each class of step that refers to something or has a limited range. A step of
    // another class passes without a message, so a new kind with ids to check needs its own
    // branch.
    if (auto* branch = dynamic_cast<const EventItemConditionBranch*>(&item)) {
        CheckCondition(scope, branch->condition, "condition");
    } else if (auto* select = dynamic_cast<const EventItemSelectBranch*>(&item)) {
        text(select->title, "title");
        text(select->text, "text");
        if (!select->options || select->options->empty())
            mReport.Warning(file, "the choice has no option", where);
        else
            for (const OptionItem& option : *select->options) text(option.optionKey, "option");
    } else if (auto* commit = dynamic_cast<const EventItemCommitPropBranch*>(&item)) {
        // An option with an empty key is accepted here; just the keys that are filled in must be
        // rows of the prop table.
        if (commit->options)
            for (const OptionItem& option : *commit->options)
                if (!MapText(option.optionKey).empty())
                    tableId(StaticDataInterface::PropInfo().GetData(*option.optionKey) != nullptr, option.optionKey,
                            "the option's prop", "prop");
    } else if (auto* parameter = dynamic_cast<const EventItemOperationParameter*>(&item)) {
        CheckOperation(scope, parameter->operatorType, parameter->opertorNumber, "opertorNumber");
    } else if (auto* moveChild = dynamic_cast<const EventItemMoveChildMap*>(&item)) {
        // In a common event scope.map is null, and CheckChildMapId then accepts a child map of any
        // map.
        CheckChildMapId(scope, scope.map, MapText(moveChild->childMapId), "childMapId");
    } else if (auto* moveMap = dynamic_cast<const EventItemMoveMap*>(&item)) {
        // The child map is looked up in the target map, not in the map of the step, and only when
        // that target exists, so a wrong mapId gives one message instead of two.
        if (!FindMap(MapText(moveMap->mapId)))
            mReport.Error(file, "mapId " + Quote(MapText(moveMap->mapId)) + " has no map file", where);
        else
            CheckChildMapId(scope, FindMap(MapText(moveMap->mapId)), MapText(moveMap->childMapId), "childMapId");
    } else if (auto* prop = dynamic_cast<const EventItemOperationProp*>(&item)) {
        tableId(StaticDataInterface::PropInfo().GetData(MapText(prop->porpId)) != nullptr, prop->porpId, "porpId", "prop");
        CheckOperation(scope, prop->operatorType, prop->operatorNumber, "operatorNumber");
    } else if (auto* property = dynamic_cast<const EventItemOperationPlayerProperty*>(&item)) {
        if (property->playerPropertyType == PlayerPropertyType::NONE) mReport.Error(file, "playerPropertyType is NONE", where);
        CheckOperation(scope, property->operatorType, property->operatorNumber, "operatorNumber");
    } else if (auto* coolDown = dynamic_cast<const EventItemSetCoolDown*>(&item)) {
        if (coolDown->cd < 0) mReport.Error(file, "cd is negative", where);
    } else if (auto* gotoTag = dynamic_cast<const EventItemGotoTag*>(&item)) {
        // Stands in for an event without steps. It has the same type as the event's own list, so
        // the choice below refers to one of the two lists without copying.
        static const std::vector<std::shared_ptr<EventItemBase>> kNone;
        // Asks the event engine's own search instead of repeating it, so the linter and the game
        // agree on which tags a goto finds.
        if (!EventExecutor::GetEventItemBaseByTag(event.events ? *event.events : kNone, MapText(gotoTag->tag)))
            mReport.Error(
                file, "the goto's tag " + Quote(MapText(gotoTag->tag)) + " is not a TAG step the goto can reach in this event",
                where);
    } else if (auto* tag = dynamic_cast<const EventItemTag*>(&item)) {
        if (MapText(tag->tag).empty()) mReport.Warning(file, "the tag is empty", where);
    } else if (auto* tip = dynamic_cast<const EventItemShowTip*>(&item)) {
        if (tip->tipType == TipType::NONE) mReport.Error(file, "tipType is NONE; the game skips the tip", where);
        text(tip->text, "text");
    } else if (auto* talk = dynamic_cast<const EventItemTalkText*>(&item)) {
        text(talk->name, "name");
        text(talk->text, "text");
    } else if (auto* delay = dynamic_cast<const EventItemDelayTime*>(&item)) {
        // As with the tap time, a value that is not a number would slip through a plain comparison
        // with 0.
        if (!std::isfinite(delay->delayTime) || delay->delayTime < 0)
            mReport.Error(
                file, "delayTime is " + std::to_string(delay->delayTime) + "; it must be a finite number of seconds, 0 or more",
                where);
    } else if (auto* bgm = dynamic_cast<const EventItemOperationBGM*>(&item)) {
        // An empty resId is accepted for background music, whereas the sound step below passes its
        // field on regardless and gets an error when it is empty.
        if (bgm->resId && !bgm->resId->empty()) CheckSoundPath(scope, bgm->resId, "resId");
    } else if (auto* sound = dynamic_cast<const EventItemPlaySound*>(&item)) {
        CheckSoundPath(scope, sound->resId, "resId");
    } else if (auto* exec = dynamic_cast<const EventItemExecEvent*>(&item)) {
        // An empty result means that no event the step could run exists, either among the common
        // events or on the map in question.
        if (RunnableEvents(scope.map, MapText(exec->eventId)).empty())
            mReport.Error(file,
                          "eventId " + Quote(MapText(exec->eventId)) +
                              " is neither a common event nor an event of the map; the step is skipped",
                          where);
    } else if (auto* upgrade = dynamic_cast<const EventItemUpgrade*>(&item)) {
        tableId(StaticDataInterface::UpGradeInfo().GetMaxDataByID(MapText(upgrade->upgradeId)) != nullptr, upgrade->upgradeId,
                "upgradeId", "upgrade");
    } else if (auto* resetMap = dynamic_cast<const EventItemReSetMap*>(&item)) {
        // Here a whole map is named and no child map, so looking up the file is all there is to
        // check.
        if (!FindMap(MapText(resetMap->mapId)))
            mReport.Error(file, "mapId " + Quote(MapText(resetMap->mapId)) + " has no map file", where);
    } else if (auto* resetChild = dynamic_cast<const EventItemReSetChildMap*>(&item)) {
        CheckChildMapId(scope, scope.map, MapText(resetChild->childMapId), "childMapId");
    } else if (auto* aside = dynamic_cast<const EventItemPlayAside*>(&item)) {
        text(aside->asideText, "asideText");
    } else if (auto* change = dynamic_cast<const EventItemChangePosition*>(&item)) {
        // The element is looked up in the child map the step belongs to. Events of a map and
        // common events have no child map in their scope, so there is nothing to look it up in and
        // the step passes.
        if (scope.child) {
            const ElementDataBase* target = nullptr;
            // The elements are there whenever the scope has a child map, because such a scope is
            // built while walking them.
            for (const auto& element : *scope.child->elements)
                if (element && element->id == change->elementID) target = element.get();
            if (!target) {
                mReport.Error(file,
                              "elementID " + Quote(MapText(change->elementID)) + " is not an element of child map " +
                                  MapText(scope.child->id),
                              where);
            } else if (!InsideGrid({change->position.x, change->position.y, target->rect.width, target->rect.height})) {
                // The step moves the element without changing its size, so the new corner is
                // tested with the old width and height. In a grid 21 wide, an element of width 3
                // moved to x 19 would end at 22 and is reported.
                mReport.Error(file,
                              "the new position " + std::to_string(change->position.x) + ", " +
                                  std::to_string(change->position.y) + " puts the element outside the 21 x 27 grid",
                              where);
            }
        }
    } else if (auto* add = dynamic_cast<const EventItemAddBuff*>(&item)) {
        tableId(StaticDataInterface::BuffInfo().GetDataById(MapText(add->buffId)) != nullptr, add->buffId, "buffId", "buff");
    } else if (auto* remove = dynamic_cast<const EventItemRemoveBuff*>(&item)) {
        tableId(StaticDataInterface::BuffInfo().GetDataById(MapText(remove->buffId)) != nullptr, remove->buffId, "buffId",
                "buff");
    } else if (auto* judge = dynamic_cast<const EventItemConditionSwitch*>(&item)) {
        // A judge item without comparisons is accepted. The others go through the same check as
        // the comparisons of a condition.
        if (judge->judgeItems)
            for (const JudgeItem& entry : *judge->judgeItems)
                if (entry.parameters) CheckComparison(scope, *entry.parameters, "judge item");
    } else if (auto* effect = dynamic_cast<const EventItemPlayEffect*>(&item)) {
        if (effect->positionType == PositionType::NONE) mReport.Warning(file, "positionType is NONE, so no effect shows", where);
    }
}

// A condition that is unset or has no comparisons is valid and gives no message. The text in what
// names the field, since one element or event may hold several operands.
void MapLinter::CheckCondition(const Scope& scope, const std::optional<Condition>& condition, const std::string& what) {
    if (!condition || !condition->parameters) return;
    for (const OperatorNumberCondition& comparison : *condition->parameters) CheckComparison(scope, comparison, what);
}

// Judges the comparison and both of its operands on their own, so one comparison can give several
// messages.
void MapLinter::CheckComparison(const Scope& scope, const OperatorNumberCondition& comparison, const std::string& what) {
    if (comparison.judgeType == JudgeType::NONE)
        mReport.Error(scope.file, what + ": a comparison's judgeType is NONE, so the condition never holds", scope.where);
    CheckOperand(scope, comparison.leftNumber, what + " leftNumber");
    CheckOperand(scope, comparison.rightNumber, what + " rightNumber");
}

// Only the fields that the operand's type makes use of are checked; a leftover propID on a
// constant, for instance, is ignored. An unset operand passes here, and CheckOperation warns about
// it where a step needs one.
void MapLinter::CheckOperand(const Scope& scope, const std::optional<OperatorNumber>& operand, const std::string& what) {
    if (!operand) return;
    const std::string& file = scope.file;
    switch (operand->operatorNumberType) {
    case OperatorNumberType::NONE:
        mReport.Error(file, what + ": operatorNumberType is NONE; the game reads 0 and logs an error", scope.where);
        break;
    case OperatorNumberType::PROP:
        if (!StaticDataInterface::PropInfo().GetData(MapText(operand->propID)))
            mReport.Error(file, what + ": propID " + Quote(MapText(operand->propID)) + " is not a row of the prop table",
                          scope.where);
        break;
    case OperatorNumberType::UPGRADE:
        if (!StaticDataInterface::UpGradeInfo().GetMaxDataByID(MapText(operand->UpgradeID)))
            mReport.Error(file,
                          what + ": UpgradeID " + Quote(MapText(operand->UpgradeID)) + " is not a building of the upgrade table",
                          scope.where);
        break;
    case OperatorNumberType::PLAYER_PROPERTY:
        if (operand->playerPropertyType == PlayerPropertyType::NONE)
            mReport.Error(file, what + ": playerPropertyType is NONE", scope.where);
        break;
    // A range whose ends are equal is valid: 5 to 5 passes and 5 to 4 does not. The one exception
    // is both ends at the largest 32-bit value, since start + 1 no longer fits.
    case OperatorNumberType::RANDOM:
        if (operand->randomRange.end < operand->randomRange.start)
            mReport.Error(file, what + ": randomRange ends below its start", scope.where);
        else if (operand->randomRange.end == INT32_MAX && operand->randomRange.start == INT32_MAX)
            mReport.Error(file, what + ": randomRange start + 1 overflows", scope.where);
        break;
    // Covers the types that need no lookup, such as a constant.
    default:
        break;
    }
}

// Shared by the steps that change a parameter, a prop or a player property. The operand is checked
// even if the operator is NONE, so both mistakes show up at once.
void MapLinter::CheckOperation(const Scope& scope, OperatorType operatorType, const std::optional<OperatorNumber>& operand,
                               const std::string& what) {
    if (operatorType == OperatorType::NONE)
        mReport.Warning(scope.file, "operatorType is NONE, so the step changes nothing", scope.where);
    if (!operand) mReport.Warning(scope.file, what + " is missing; the step uses 0", scope.where);
    CheckOperand(scope, operand, what);
    bool divides = operatorType == OperatorType::DIVIDE || operatorType == OperatorType::MODULO;
    // Only a constant divisor can be judged here. A prop count or a random number may be 0 as
    // well, but that is not known until the game runs.
    if (divides && operand && operand->operatorNumberType == OperatorNumberType::CONSANT && operand->constantNumber == 0)
        mReport.Error(scope.file, "divides by the constant 0; a parameter becomes infinite or not a number", scope.where);
}

// For fields that hold a row id of the image table. The pictures of a produce element go to
// CheckImageFile instead, because there the same kind of text is a file name.
void MapLinter::CheckImageId(const Scope& scope, const std::optional<std::string>& id, const std::string& what) {
    if (id && !id->empty() && StaticDataInterface::ImageResInfo().GetFileName(*id).empty())
        mReport.Error(scope.file, what + " " + Quote(*id) + " is not a row of the image table", scope.where);
}

// The produce element's look names picture files directly, not rows of the image table.
void MapLinter::CheckImageFile(const Scope& scope, const std::optional<std::string>& name, const std::string& what) {
    // A look without a picture is accepted.
    if (!name || name->empty()) return;
    std::string path = Config::IMAGE_RES_PATH_ROOT + *name + ".png";
    // Recognises a mix-up of the two ways to name a picture: the file does not exist but the text
    // is a row id. The message then gives the file name to write, and the return keeps a second
    // message about a missing file away. If the file exists, it counts even when a row has the
    // same name.
    if (!mFiles.Exists(path) && !StaticDataInterface::ImageResInfo().GetFileName(*name).empty()) {
        mReport.Error(scope.file,
                      what + " " + Quote(*name) + " is a row of the image table, but this field names a picture file: write " +
                          Quote(StaticDataInterface::ImageResInfo().GetFileName(*name)),
                      scope.where);
        return;
    }
    mFiles.Check(AssetFileChecker::Kind::Image, path, scope.file, scope.where, what);
}

// Sound steps play their resId as a resource path.
void MapLinter::CheckSoundPath(const Scope& scope, const std::optional<std::string>& path, const std::string& what) {
    const std::string& text = MapText(path);
    // Callers for which an empty path is fine must test for it first, as the background music
    // branch does.
    if (text.empty()) {
        mReport.Error(scope.file, what + " is empty, so the step plays nothing", scope.where);
        return;
    }
    // Looked up before the file test to tell a row id from a wrong path. For a row whose file name
    // is "bell", the message proposes the sound root followed by "bell.mp3".
    const std::string fileName = StaticDataInterface::SoundResInfo().GetFileName(text);
    if (!mFiles.Exists(text) && !fileName.empty()) {
        mReport.Error(scope.file,
                      what + " " + Quote(text) + " is a row of the sound table, but the step plays a resource path: write " +
                          Quote(Config::SOUND_RES_PATH_ROOT + fileName + ".mp3"),
                      scope.where);
        return;
    }
    mFiles.Check(AssetFileChecker::Kind::Sound, text, scope.file, scope.where, what);
}

// map: the map whose child map is meant; none for a step of a common event, which may run on any map.
void MapLinter::CheckChildMapId(const Scope& scope, const MapData* map, const std::string& childMapId, const std::string& what) {
    // With a known map only that map counts, even if another map has a child map of the same id.
    if (map) {
        if (!FindChildMap(*map, childMapId))
            mReport.Error(scope.file, what + " " + Quote(childMapId) + " is not a child map of map " + Quote(MapText(map->id)),
                          scope.where);
        return;
    }
    // Without a map, one match anywhere is enough. The step may still fail on a map that lacks the
    // child map, but which maps it runs on is not known here.
    for (const auto& [id, entry] : mMaps)
        if (FindChildMap(entry.second, childMapId)) return;
    mReport.Error(scope.file, what + " " + Quote(childMapId) + " is not a child map of any map", scope.where);
}

// The events an EXEC_EVENT step may run: the common event of that id, else the event of that id
// among the map's own events. Keys: "id" for a common event, "mapId/id" for a map's event. A step
// of a common event may run on any map.
std::vector<std::string> MapLinter::RunnableEvents(const MapData* map, const std::string& eventId) const {
    // A common event hides map events of the same id, so the search ends here with a single key.
    if (mCommonEvents.count(eventId)) return {eventId};
    std::vector<std::string> keys;
    for (const auto& [mapId, entry] : mMaps) {
        // Compares addresses, so map must point into mMaps, as the result of FindMap does; a copy
        // of a map would match nothing.
        if (map && map != &entry.second) continue;
        if (entry.second.eventDataList)
            for (const EventData& event : *entry.second.eventDataList)
                if (MapText(event.id) == eventId) {
                    // One key for each map, even if the id occurs twice in it. With the id "e5" on
                    // map1 and map2, a null map gives "map1/e5" and "map2/e5", while passing map1
                    // gives just the first.
                    keys.push_back(mapId + "/" + eventId);
                    break;
                }
    }
    return keys;
}

// An event that runs itself through EXEC_EVENT steps, directly or through others, nests until
// the event engine's depth limit cuts it off.
void MapLinter::CheckEventCycles() {
    // One event in the graph of calls. The pointers refer to data that mMaps and mCommonEvents
    // own, and calls holds keys of other nodes.
    struct Node {
        std::string file;
        const EventData* event;
        const MapData* map;  // none for a common event
        std::vector<std::string> calls;
    };
    std::map<std::string, Node> nodes;
    // Uses the same keys as RunnableEvents, so a callee can be looked up directly. Events of
    // elements are left out: no step can name them, so they cannot be part of a cycle.
    for (const auto& [id, common] : mCommonEvents) nodes[id] = {common.file, common.event.get(), nullptr, {}};
    for (const auto& [mapId, entry] : mMaps)
        if (entry.second.eventDataList)
            for (const EventData& event : *entry.second.eventDataList)
                nodes.emplace(mapId + "/" + MapText(event.id), Node{entry.first, &event, &entry.second, {}});
    // A second pass, after the nodes exist. A step in a common event may name an event on several
    // maps, and then each of them becomes a call.
    for (auto& [key, node] : nodes)
        ForEachEventItem(node.event->events, [&, &node = node](const EventItemBase& item) {
            if (auto* exec = dynamic_cast<const EventItemExecEvent*>(&item))
                for (std::string& callee : RunnableEvents(node.map, MapText(exec->eventId)))
                    node.calls.push_back(std::move(callee));
        });
    // Depth-first walk with a stack of its own; a call back into the current path is a cycle.
    enum class Mark { New, OnPath, Done };
    // An id looked up for the first time gets the enum's zero value, which is New; New must
    // therefore stay first in Mark.
    std::map<std::string, Mark> marks;
    // Starts from every event not yet visited, because a cycle need not be connected to the events
    // walked before.
    for (const auto& [start, startNode] : nodes) {
        if (marks[start] != Mark::New) continue;
        // Pairs an event with the index of its next call to follow, which takes the place of a
        // recursive call's local state.
        std::vector<std::pair<std::string, size_t>> path{{start, 0}};
        marks[start] = Mark::OnPath;
        while (!path.empty()) {
            // Copied because emplace_back below may move the path's storage while the id is still
            // in use.
            const std::string id = path.back().first;
            const std::vector<std::string>& callees = nodes[id].calls;
            // All calls are followed, so the event leaves the path. A later call to it is passed
            // over, as the cycles through it were met while it was being walked.
            if (path.back().second == callees.size()) {
                marks[id] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The index moves on before the walk goes deeper, so on return it continues with the
            // next call instead of repeating this one.
            const std::string callee = callees[path.back().second++];
            if (marks[callee] == Mark::OnPath) {
                std::string chain;
                bool inCycle = false;
                // Skips the part of the path that leads up to the cycle. With the path a, b, c and
                // a call from c to b, the chain reads "b -> c -> b", and a is not named.
                for (const auto& step : path) {
                    inCycle = inCycle || step.first == callee;
                    if (inCycle) chain += step.first + " -> ";
                }
                mReport.Warning(nodes[callee].file,
                                "the event runs itself (" + chain + callee + "); the event engine stops it 64 calls deep",
                                "event " + MapText(nodes[callee].event->id));
            } else if (marks[callee] == Mark::New) {
                marks[callee] = Mark::OnPath;
                path.emplace_back(callee, 0);
            }
        }
    }
}

// Passes on the elements of the loaded maps with the id of their map, leaving out empty entries.
// That id is the one from the file name, not the id field in the map.
void MapLinter::ForEachElement(
    const std::function<void(const std::string& mapId, const ElementDataBase&)>& visit) const {
    for (const auto& [mapId, entry] : mMaps)
        if (entry.second.childs)
            for (const ChildMapData& child : *entry.second.childs)
                if (child.elements)
                    for (const auto& element : *child.elements)
                        if (element) visit(mapId, *element);
}

// Covers the three places events are kept: maps, elements and common events. It passes on events
// only, not their steps, and does not follow calls, so an event run from many places is still
// visited once.
void MapLinter::ForEachEvent(const std::function<void(const EventData&)>& visit) const {
    for (const auto& [mapId, entry] : mMaps)
        if (entry.second.eventDataList)
            for (const EventData& event : *entry.second.eventDataList) visit(event);
    ForEachElement([&visit](const std::string&, const ElementDataBase& element) {
        if (element.eventDataList)
            for (const EventData& event : *element.eventDataList) visit(event);
    });
    for (const auto& [id, common] : mCommonEvents) visit(*common.event);
}

// Returns null for an unknown map; callers test for that or, as in CheckItem, have just looked the
// map up. The pointer refers to the entry in mMaps and does not own it.
const MapData* MapLinter::FindMap(const std::string& mapId) const {
    auto it = mMaps.find(mapId);
    return it == mMaps.end() ? nullptr : &it->second.second;
}

// Returns the first child map with the id, so when an id is used twice the later one is not found.
// A map without child maps gives null.
const ChildMapData* MapLinter::FindChildMap(const MapData& map, const std::string& childMapId) {
    if (map.childs)
        for (const ChildMapData& child : *map.childs)
            if (MapText(child.id) == childMapId) return &child;
    return nullptr;
}
