#pragma once
// Shared by the map-play tests: a content tree with the game's own templates and art beside small
// tables and map files of the test's own, a save directory, a pinned clock, the message bus, the
// scheduler, the real player model and a UI root that frames are stepped on.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../data/DataTestSupport.h"
#include "data/StaticDataInterface.h"
#include "events/EventExecManager.h"
#include "map/BinarySerializeOpt.h"
#include "map/IMapPlayerModel.h"
#include "map/MapDataManager.h"
#include "platform/DeviceClock.h"
#include "platform/Preferences.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/UiRoot.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/MapController.h"
#include "play/PlayStartup.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"
#include "ui/UiStartup.h"

namespace playtest {

using testsupport::CsvText;

// An element record of kind T.
template <typename T = ElementDataBase>
std::shared_ptr<T> Element(const std::string& id, ElementType type, MapRect rect) {
    auto element = std::make_shared<T>();
    element->id = id;
    element->type = type;
    element->name = id;
    element->rect = rect;
    return element;
}

// An event of the element, raised by trigger, whose one step multiplies parameter 1 by 100 and
// adds the trigger's value: after a run of events, parameter 1 spells the triggers in order.
inline OperatorNumber ConstantNumber(int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::CONSANT;
    number.constantNumber = value;
    return number;
}

inline EventData TriggerEvent(EventTriggerType trigger) {
    auto times = std::make_shared<EventItemOperationParameter>();
    times->type = EventType::OPERATION_PARAMETER;
    times->key = 1;
    times->operatorType = OperatorType::MULTIPLY;
    times->opertorNumber = ConstantNumber(100);
    auto plus = std::make_shared<EventItemOperationParameter>();
    plus->type = EventType::OPERATION_PARAMETER;
    plus->key = 1;
    plus->operatorType = OperatorType::INCREASE;
    plus->opertorNumber = ConstantNumber(static_cast<int32_t>(trigger));
    EventData event;
    event.eventTriggerType = trigger;
    event.id = "ev_" + std::string(EnumName(trigger));
    event.events.emplace();
    event.events->push_back(times);
    event.events->push_back(plus);
    return event;
}

inline ChildMapData Child(const std::string& id, MapVector2 position, std::vector<std::shared_ptr<ElementDataBase>> elements = {}) {
    ChildMapData child;
    child.id = id;
    child.position = position;
    child.elements = std::move(elements);
    return child;
}

inline MapData Map(const std::string& id, std::vector<ChildMapData> children) {
    MapData map;
    map.id = id;
    map.name = id;
    map.childs = std::move(children);
    return map;
}

class PlayEnvironment {
public:
    explicit PlayEnvironment(const std::string& tag) : dir(tag), previousSaveRoot(Config::SAVE_DATA_ROOT) {
        // The game's templates and art; tables and maps of the test's own.
        std::filesystem::create_directories(dir.Path("content/Assets/Game/MapData"));
        std::filesystem::create_directory_symlink(std::string(TAPMARCH_SOURCE_DIR) + "/assets/Assets/UI", dir.Path("content/Assets/UI"));
        dir.Write("content/Assets/Game/Csv/Config.csv",
                  CsvText({"id,describe,value", "说明,说明,说明", "START_MAP_ID,地图,start", "START_CHILD_MAP_ID,区域,1",
                           "RECOVERY_HP,恢复,2", "RECOVERY_HP_PERCENT,恢复,0.5", "RECOVERY_MONSTER_ATTACK,恢复,1",
                           "RECOVERY_MONSTER_DEFENSE,恢复,1", "RECOVERY_WORKMAN_PERCENT,恢复,0.5", "RECOVERY_PEOPLE_PERCENT,恢复,0.1"}));
        dir.Write("content/Assets/Game/Csv/Buff.csv",
                  CsvText({"id,remark,name,describe,continueTime,resetType,getPropertyTypes,getPropertyNumbers",
                           "说明,说明,说明,说明,说明,说明,说明,说明", "courage,备注,勇气,武器+5,60,0,5,5",
                           "blessing,备注,祝福,离开地图时消失,0,1,3,20", "guard,备注,坚守,防具+3,30,0,7,3"}));
        dir.Write("content/Assets/Game/Csv/Reward.csv",
                  CsvText({"id,describe,propertyTypes,propertyNumbers,propIds,propNumbers", "说明,说明,说明,说明,说明,说明",
                           "gold_food,金币和粮食,2;10,100;5,,", "two_props,两件道具,,,axe;ghost,1;2", "short,少数字,2;10,7,,"}));
        dir.Write("content/Assets/Game/Csv/Prop.csv",
                  CsvText({"id,name,describe,imageId,type", "说明,说明,说明,说明,说明", "axe,斧头,砍树,prop_axe,1"}));
        root = std::make_unique<testsupport::DevelopmentRoot>(dir.Path("content"));
        EXPECT_TRUE(StaticDataInterface::ConfigInfo().Load());
        EXPECT_TRUE(StaticDataInterface::BuffInfo().Load());
        EXPECT_TRUE(StaticDataInterface::RewardInfo().Load());
        EXPECT_TRUE(StaticDataInterface::PropInfo().Load());

        Config::SAVE_DATA_ROOT = dir.Path("SaveData") + "/";
        platform::Preferences::GetInstance().Load(dir.Path("prefs.json"));
        platform::DeviceClock::GetInstance().UseManualClock(kStartMs);
        platform::ui::Offscreen::Get();
        RegisterUiBehaviours();
        RegisterPlayBehaviours();
        LoadUiAssetsThroughResources();
        MessageManager::GetInstance().Init();
        SchedulerManager::GetInstance().Init();
        IMapPlayerModel::SetInstance(&UserModel::GetInstance());
        MapDataManager::GetInstance().ClearMapData();
        MapDataManager::GetInstance().GetMapGlobalData() = MapGlobalData{};
        UserModel::GetInstance().InitUserData();
    }
    ~PlayEnvironment() {
        ui.Root().Destroy();
        platform::ui::Node::FlushDestroyed();
        platform::tween::TweenManager::GetInstance().Clear();
        EventExecManager::GetInstance().ClearManager();
        EventExecManager::GetInstance().SetMapHost(nullptr);
        MapDataManager::GetInstance().ClearMapData();
        MapDataManager::GetInstance().GetMapGlobalData() = MapGlobalData{};
        SchedulerManager::GetInstance().DeInit();
        MessageManager::GetInstance().Deinit();
        IMapPlayerModel::SetInstance(nullptr);
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        platform::Preferences::GetInstance().Load("");
        Config::SAVE_DATA_ROOT = previousSaveRoot;
    }

    void WriteMap(const MapData& map) {
        std::string text, error;
        ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(map, text, error)) << error;
        dir.Write("content/" + std::string(Config::STATIC_MAP_DATA_ROOT) + *map.id + ".xml", text);
        ResourceManager::GetInstance().SetDevelopmentRoot(dir.Path("content"));
    }

    // Loads the map's data and builds one child map on a view of the battle panel's size.
    ChildMapController& BuildChildMap(const MapData& map, size_t index = 0) {
        WriteMap(map);
        EXPECT_TRUE(MapDataManager::GetInstance().LoadMapData(*map.id, *(*map.childs)[index].id));
        EventExecManager::GetInstance().InitManager([] {});
        return BuildChildMapFrom(MapDataManager::GetInstance().GetMapStaticData(), index);
    }
    // The same from data in memory (what no map file can hold, such as an unknown element type).
    ChildMapController& BuildChildMapFrom(std::shared_ptr<const MapData> map, size_t index = 0) {
        std::shared_ptr<platform::ui::Node> view = platform::ui::Node::Create("ChildMap");
        view->size = {720, 900};
        ui.Root().AddChild(view);
        auto controller = std::make_shared<ChildMapController>();
        view->AddBehaviour(controller, "ChildMapController");
        controller->InitChidMap(map, (*map->childs)[index]);
        return *controller;
    }

    // The battle panel with its main-city button and the map node carrying the map controller,
    // started on the player's current position.
    MapController& StartMapController(const std::string& mapId, const std::string& childMapId) {
        UserModel::GetInstance().curMapId = mapId;
        UserModel::GetInstance().curChildMapId = childMapId;
        std::shared_ptr<platform::ui::Node> battle = platform::ui::Node::Create("BattleDialog");
        battle->size = {720, 900};
        battle->localPosition = {0, -10};
        std::shared_ptr<platform::ui::Node> button = platform::ui::Node::Create("MainCityBtn");
        battle->AddChild(button);
        std::shared_ptr<platform::ui::Node> mapRoot = platform::ui::Node::Create("MapRoot");
        mapRoot->size = {720, 900};
        battle->AddChild(mapRoot);
        ui.Root().AddChild(battle);
        auto controller = std::make_shared<MapController>();
        mapRoot->AddBehaviour(controller, MapController::kTypeName);
        Frame();  // Start
        return *controller;
    }

    // One frame: the clock, the scheduler, then behaviours, tweens and removals.
    void Frame(float dt = 1.0f / 60) {
        platform::DeviceClock::GetInstance().Advance(dt);
        SchedulerManager::GetInstance().Update(dt);
        ui.Update(dt);
    }
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Delivers a tap at the centre of a node, through hit testing as the window does.
    void Tap(const platform::ui::Node& node) {
        platform::RectF rect = node.ScreenRect();
        float x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
        ui.Pointer({platform::PointerEvent::Kind::Down, x, y});
        ui.Pointer({platform::PointerEvent::Kind::Up, x, y});
    }

    float Parameter(int key) { return MapDataManager::GetInstance().GetGlobalParemeterValue(key, false); }

    // 2026-06-15 12:00:00 UTC.
    static constexpr int64_t kStartMs = 1781524800000;

    testsupport::TempDir dir;
    std::string previousSaveRoot;
    std::unique_ptr<testsupport::DevelopmentRoot> root;
    platform::ui::UiRoot ui;
};

}  // namespace playtest
