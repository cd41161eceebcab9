// The map screen's heavy paths: the block filler on its worst grid beside the step-by-step form
// it must equal, loading a map of 25 child maps x 40 elements with all their views, and one frame
// of the map scene's logic with a shown child map of 100 elements (drawing measured apart).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "../tests/unit/play/SlowBlockFiller.h"
#include "PrescaledDraw.h"
#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"
#include "map/BinarySerializeOpt.h"
#include "map/IMapPlayerModel.h"
#include "map/MapDataManager.h"
#include "platform/DeviceClock.h"
#include "platform/Preferences.h"
#include "platform/ui/Node.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/UiRoot.h"
#include "play/BlockFiller.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/MapController.h"
#include "play/PlayStartup.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"
#include "ui/UiStartup.h"

#include "AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Node;

void BM_AutoFillBlockCheckerboard(benchmark::State& state) {
    FillGrid grid = slowfill::Checkerboard();
    FillBlocks blocks;
    for (auto _ : state) {
        AutoFillBlock(grid, blocks);
        benchmark::DoNotOptimize(blocks.count);
    }
    if (std::vector<MapRect>(blocks.begin(), blocks.end()) != slowfill::AsMapRects(slowfill::AutoFillBlock(grid)))
        state.SkipWithError("the filler differs from the step-by-step form");
    state.counters["rects"] = static_cast<double>(blocks.count);
}
BENCHMARK(BM_AutoFillBlockCheckerboard)->Unit(benchmark::kMicrosecond);

void BM_AutoFillBlockCheckerboardSlowForm(benchmark::State& state) {
    FillGrid grid = slowfill::Checkerboard();
    for (auto _ : state) benchmark::DoNotOptimize(slowfill::AutoFillBlock(grid));
}
BENCHMARK(BM_AutoFillBlockCheckerboardSlowForm)->Unit(benchmark::kMicrosecond);

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// 2 x 2 elements of mixed kinds with a show condition and an event each, laid out on the grid.
MapData GeneratedMap(const std::string& id, int children, int elements, int size) {
    MapData map;
    map.id = id;
    map.name = id;
    map.childs.emplace();
    const ElementType kinds[] = {ElementType::MONSTER, ElementType::COLLECTION, ElementType::NPC, ElementType::EMPTY, ElementType::MOVE};
    for (int c = 0; c < children; ++c) {
        ChildMapData child;
        child.id = std::to_string(c + 1);
        child.position = {c % 5, c / 5};
        child.elements.emplace();
        int perRow = MapConstant::MAP_WIDTH_COUNT / size;
        for (int e = 0; e < elements; ++e) {
            auto element = std::make_shared<ElementDataBase>();
            element->id = "e" + std::to_string(c) + "_" + std::to_string(e);
            element->type = kinds[e % 5];
            element->name = "元素" + std::to_string(e);
            element->rect = {(e % perRow) * size, (e / perRow) * size, size, size};
            element->showCondition.emplace().switch1 = SwitchCondition{e % 7, false};
            EventData event;
            event.eventTriggerType = EventTriggerType::CLICKED;
            event.id = element->id.value() + "_tap";
            event.events.emplace();
            element->eventDataList.emplace().push_back(event);
            child.elements->push_back(element);
        }
        map.childs->push_back(std::move(child));
    }
    return map;
}

// A content tree of the game's templates and art with small tables and two generated maps, a
// save directory, and a map controller on a battle panel of its own.
struct World {
    World() : root(fs::temp_directory_path() / ("tapmarch-play-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "content/Assets/Game/Csv");
        fs::create_directory_symlink(fs::path(TAPMARCH_SOURCE_DIR) / "assets/Assets/UI", root / "content/Assets/UI");
        Write(root / "content/Assets/Game/Csv/Config.csv", "id,describe,value\r\n说明,说明,说明\r\nSTART_MAP_ID,地图,big\r\nSTART_CHILD_MAP_ID,区域,1");
        Write(root / "content/Assets/Game/Csv/Buff.csv",
              "id,remark,name,describe,continueTime,resetType,getPropertyTypes,getPropertyNumbers\r\n说明,说明,说明,说明,说明,说明,说明,说明\r\n"
              "courage,备注,勇气,武器+5,600,0,5,5");
        for (const MapData& map : {GeneratedMap("big", 25, 40, 2), GeneratedMap("frame", 1, 100, 1)}) {
            std::string text, error;
            BinarySerializeOpt::XmlSerializeToString(map, text, error);
            Write(root / "content" / Config::STATIC_MAP_DATA_ROOT / (*map.id + ".xml"), text);
        }
        ResourceManager::GetInstance().SetDevelopmentRoot((root / "content").string());
        StaticDataInterface::ConfigInfo().Load();
        StaticDataInterface::BuffInfo().Load();
        // Saves go to memory where there is a tmpfs: the periodic save check (every 15 s of play)
        // then costs its CPU only, not the disk's flushes (measured in map_bench).
        fs::path saves = fs::exists("/dev/shm") ? fs::path("/dev/shm") / root.filename() : root;
        Config::SAVE_DATA_ROOT = (saves / "SaveData").string() + "/";
        saveRoot = saves;
        platform::Preferences::GetInstance().Load((root / "prefs.json").string());
        platform::DeviceClock::GetInstance().UseManualClock(1781524800000);
        platform::ui::Offscreen::Get();
        RegisterUiBehaviours();
        RegisterPlayBehaviours();
        LoadUiAssetsThroughResources();
        MessageManager::GetInstance().Init();
        SchedulerManager::GetInstance().Init();
        IMapPlayerModel::SetInstance(&UserModel::GetInstance());
        MapDataManager::GetInstance().LoadGlobalMapData();
        UserModel::GetInstance().InitUserData();
        UserModel::GetInstance().curMapId = "frame";
        UserModel::GetInstance().curChildMapId = "1";

        std::shared_ptr<Node> battle = Node::Create("BattleDialog");
        battle->size = {720, 900};
        std::shared_ptr<Node> mapRoot = Node::Create("MapRoot");
        mapRoot->size = {720, 900};
        battle->AddChild(mapRoot);
        ui.Root().AddChild(battle);
        controller = std::make_shared<MapController>();
        mapRoot->AddBehaviour(controller, MapController::kTypeName);
        controller->AddBuff("courage");
        Frame();
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove_all(saveRoot, ec);
    }
    void Frame(float dt = 1.0f / 60) {
        platform::DeviceClock::GetInstance().Advance(dt);
        SchedulerManager::GetInstance().Update(dt);
        ui.Update(dt);
    }
    void Show(const std::string& mapId) {
        if (MapDataManager::GetInstance().GetMapId() == mapId) return;
        controller->DestroyMap();
        ui.Update(0);
        controller->LoadMap(mapId, "1");
        for (int i = 0; i < 3; ++i) Frame();
    }

    fs::path root;
    fs::path saveRoot;
    platform::ui::UiRoot ui;
    std::shared_ptr<MapController> controller;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_LoadMap25ChildMapsOf40Elements(benchmark::State& state) {
    World& world = TheWorld();
    world.Show("frame");
    for (auto _ : state) {
        state.PauseTiming();
        world.controller->DestroyMap();
        world.ui.Update(0);  // the old views leave the tree
        state.ResumeTiming();
        world.controller->LoadMap("big", "1");
    }
    state.counters["child_maps"] = static_cast<double>(world.controller->GetChildMapCtrls().size());
}
BENCHMARK(BM_LoadMap25ChildMapsOf40Elements)->Unit(benchmark::kMillisecond);

// Scheduler (recovery, buff refresh, save check), the UI behaviours (the shown child map and its
// 100 elements, some counting down a cool-down) and the tweens; no drawing.
void BM_MapFrameLogic100Elements(benchmark::State& state) {
    World& world = TheWorld();
    world.Show("frame");
    ChildMapController* child = world.controller->GetCurActiveChildMapCtrl();
    int n = 0;
    for (const auto& entry : child->GetElements())
        if (n++ % 4 == 0) entry.second->SetCoolDown(1000000);
    long before = gAllocations.load();
    for (auto _ : state) world.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["elements"] = static_cast<double>(child->GetElements().size());
}
BENCHMARK(BM_MapFrameLogic100Elements)->Unit(benchmark::kMicrosecond);

void BM_MapFrameDraw100Elements(benchmark::State& state) {
    World& world = TheWorld();
    world.Show("frame");
    platform::Renderer& renderer = platform::ui::Offscreen::Get().GetRenderer();
    for (auto _ : state) world.ui.Render(renderer);
    state.counters["drawn_nodes"] = static_cast<double>(world.ui.DrawnNodes());
}
BENCHMARK(BM_MapFrameDraw100Elements)->Unit(benchmark::kMicrosecond);

// The reference: that frame as bare SDL copies of textures made at each node's drawn size.
void BM_MapFrameDrawPrescaled(benchmark::State& state) {
    World& world = TheWorld();
    world.Show("frame");
    platform::Renderer& renderer = platform::ui::Offscreen::Get().GetRenderer();
    PrescaledDraw bare(world.ui, renderer);
    for (auto _ : state) bare.Draw();
    state.counters["copies"] = static_cast<double>(bare.Copies());
}
BENCHMARK(BM_MapFrameDrawPrescaled)->Unit(benchmark::kMicrosecond);

}  // namespace
