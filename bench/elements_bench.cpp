// The element kinds at play on the real map screen (MapController over the shipped templates):
// the per-frame logic of a shown child map of 100 elements of mixed kinds while 20 struck
// monsters regenerate on two other child maps, and one tap on a monster (touch effect, blow and
// counter-blow, every-tap reward with its icons, the save request). Drawing is not measured.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/ResourceManager.h"
#include "data/StaticDataManager.h"
#include "map/BinarySerializeOpt.h"
#include "map/IMapPlayerModel.h"
#include "map/MapDataManager.h"
#include "platform/DeviceClock.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/SpriteAnimator.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiAssets.h"
#include "ui/UiStartup.h"
#include "play/ChildMapController.h"
#include "play/MapController.h"
#include "play/ElementControllerBase.h"
#include "play/PlayStartup.h"
#include "play/element/ElementKinds.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"

#include "AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = TAPMARCH_SOURCE_DIR "/assets";

OperatorNumber Constant(int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = OperatorNumberType::CONSANT;
    number.constantNumber = value;
    return number;
}

template <typename T>
std::shared_ptr<T> Make(const std::string& id, ElementType type, int x, int y) {
    auto element = std::make_shared<T>();
    element->id = id;
    element->type = type;
    element->name = id;
    element->rect = {x, y, 2, 2};
    return element;
}

std::shared_ptr<ElementDataBase> MixedElement(int index, int x, int y) {
    std::string id = "e" + std::to_string(index);
    switch (index % 8) {
        case 0: {
            auto monster = Make<ElementDataMonster>(id, ElementType::MONSTER, x, y);
            monster->hp = 50;
            monster->attack = 3;
            monster->everyTapRewordId = "r_wood";
            return monster;
        }
        case 1: {
            auto spot = Make<ElementDataCollection>(id, ElementType::COLLECTION, x, y);
            spot->tapTimes = 5;
            spot->iconResId = "img_tree";
            return spot;
        }
        case 2: {
            auto producer = Make<ElementDataProduce>(id, ElementType::PRODUCE, x, y);
            producer->producingIconResId = "wheat";
            return producer;
        }
        case 3: {
            auto stall = Make<ElementDataProduct>(id, ElementType::PRODUCT, x, y);
            stall->productCount = 5;
            stall->getPlayerPropertyType = PlayerPropertyType::FOOD;
            stall->getCount = Constant(5);
            stall->spendPlayerPropertyType = PlayerPropertyType::GOLD;
            stall->spendNumber = Constant(10);
            return stall;
        }
        case 4: {
            auto npc = Make<ElementDataNPC>(id, ElementType::NPC, x, y);
            npc->textId1 = "你好";
            return npc;
        }
        case 5: return Make<ElmentDataEmpty>(id, ElementType::EMPTY, x, y);
        case 6: {
            auto passage = Make<ElmentDataMove>(id, ElementType::MOVE, x, y);
            passage->moveMask = MoveMask::RIGHT;
            return passage;
        }
        default: return Make<ElementDataBase>(id, ElementType::ADVERTISING, x, y);
    }
}

// A content tree of its own (the templates and tables of assets/, monsters regenerating slowly
// enough to keep regenerating for the whole run) and a map with three child maps.
class ElementWorld {
public:
    ElementWorld() {
        platform::Log::GetInstance().SetEchoToStderr(false);
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
        fs::copy(kAssets / "Assets", mRoot / "Assets", fs::copy_options::recursive);
        std::ifstream in(kAssets / "Assets/Game/Csv/Config.csv", std::ios::binary);
        std::stringstream config;
        config << in.rdbuf();
        std::string text = config.str();
        std::string key = "RECOVERY_MONSTER_HP,";
        size_t at = text.find(key);
        size_t value = text.find(',', at + key.size()) + 1;
        text.replace(value, text.find('\r', value) - value, "0.00001");
        std::ofstream(mRoot / "Assets/Game/Csv/Config.csv", std::ios::binary) << text;

        ResourceManager::GetInstance().SetDevelopmentRoot(mRoot.string());
        Config::SAVE_DATA_ROOT = (mRoot / "SaveData").string() + "/";
        platform::DeviceClock::GetInstance().UseManualClock(1781524800000);
        MessageManager::GetInstance().Init();
        SchedulerManager::GetInstance().Init();
        StaticDataManager::GetInstance().Init();
        platform::ui::RegisterUiDecoders();
        // The effects' clips, read as the game reads them, so that they end and are reused.
        platform::anim::SpriteAnimator::RegisterBehaviour();
        LoadUiAssetsThroughResources();
        RegisterPlayBehaviours();
        RegisterElementKinds();
        platform::Random::GetInstance().Seed(7);
        IMapPlayerModel::SetInstance(&UserModel::GetInstance());
        UserModel::GetInstance().InitUserData();

        MapData map;
        map.id = "bench";
        map.level = Constant(1);
        map.childs.emplace();
        for (int child = 0; child < 3; ++child) {
            ChildMapData data;
            data.id = std::to_string(child + 1);
            data.position = {child + 1, 1};
            data.elements.emplace();
            int count = child == 0 ? 100 : 10;
            for (int i = 0; i < count; ++i) {
                int x = (i % 10) * 2, y = (i / 10) * 2;
                if (child == 0) {
                    data.elements->push_back(MixedElement(i, x, y));
                } else {
                    auto monster = Make<ElementDataMonster>("m" + *data.id + "_" + std::to_string(i), ElementType::MONSTER, x, y);
                    monster->hp = 1000000;
                    monster->attack = 1;
                    monster->everyTapRewordId = "r_bandit";
                    data.elements->push_back(monster);
                }
            }
            map.childs->push_back(std::move(data));
        }
        std::string xml, error;
        BinarySerializeOpt::XmlSerializeToString(map, xml, error);
        std::ofstream(mRoot / "Assets/Game/MapData/bench.xml", std::ios::binary) << xml;
        UserModel::GetInstance().UpdateMapPos("bench", "1");

        mMapNode = platform::ui::Node::Create("Map");
        mMapNode->size = {720, 900};
        mUi.Root().AddChild(mMapNode);
        mMapNode->AddBehaviour(std::make_shared<MapController>(), MapController::kTypeName);
        Frames(1);  // the map screen starts and loads the map
        for (const auto& [id, child] : MapController::Current()->GetChildMapCtrls()) mChildMaps.push_back(child);
        // Blows that take a good share of a monster's hit points: the rest takes long to regain.
        UserModel::GetInstance().curAttack = 400000;
        // The monsters left behind are struck once, so that they regenerate from their next second.
        for (size_t child = 1; child < mChildMaps.size(); ++child)
            for (const auto& entry : mChildMaps[child]->GetElements()) {
                UserModel::GetInstance().curHp = UserModel::GetInstance().hp;
                entry.second->ButtonClick();
            }
        Frames(90);  // past the monsters' quiet second
    }
    ~ElementWorld() {
        mMapNode->Destroy();
        platform::ui::Node::FlushDestroyed();
        SchedulerManager::GetInstance().DeInit();
        MapDataManager::GetInstance().ClearMapData();
        IMapPlayerModel::SetInstance(nullptr);
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        fs::remove_all(mRoot);
    }

    // One frame as the game runs it, without drawing: the scheduler's timers (bars, regeneration,
    // time texts, the map screen's recovery and save check), then the UI's behaviours (the shown
    // child map and its elements' cool-down steps) and tweens.
    void Frame() {
        constexpr float dt = 1.0f / 60.0f;
        SchedulerManager::GetInstance().Update(dt);
        mUi.Update(dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    ChildMapController& Shown() { return *mChildMaps.front(); }
    ChildMapController& Other() { return *mChildMaps.back(); }

private:
    fs::path mRoot = fs::temp_directory_path() / ("tapmarch-elements-bench-" + std::to_string(::getpid()));
    platform::ui::UiRoot mUi;
    std::shared_ptr<platform::ui::Node> mMapNode;
    std::vector<ChildMapController*> mChildMaps;
};

void BM_ElementFrame100Mixed20Regenerating(benchmark::State& state) {
    ElementWorld world;
    // A few producers producing, so that their time texts tick too.
    for (const auto& entry : world.Shown().GetElements())
        if (entry.second->GetElementType() == ElementType::PRODUCE) entry.second->SetCoolDown(1000000);
    long before = gAllocations.load();
    for (auto _ : state) world.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    int regenerating = 0;
    for (const auto& entry : world.Other().GetElements()) {
        platform::Json element;
        entry.second->FillAutomationState(element);
        regenerating += element["hp_exact"].get<float>() < element["max_hp"].get<float>();
    }
    state.counters["regenerating_on_one_other_child_map"] = regenerating;
}
BENCHMARK(BM_ElementFrame100Mixed20Regenerating)->Unit(benchmark::kMicrosecond);

// Only the tap is timed; the frames after it (a fast player taps about six times a second) let the
// touch effects and reward icons finish, as they do in play, and are not counted.
void BM_MonsterTap(benchmark::State& state) {
    ElementWorld world;
    ElementControllerBase* monster = world.Shown().GetElements().front().second.get();
    UserModel& user = UserModel::GetInstance();
    long tapAllocations = 0;
    for (auto _ : state) {
        user.curHp = user.hp;  // never weakened, so every tap is a full blow and counter-blow
        user.curAttack = 10;
        long before = gAllocations.load();
        auto start = std::chrono::steady_clock::now();
        monster->ButtonClick();
        auto end = std::chrono::steady_clock::now();
        tapAllocations += gAllocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (monster->IsDead) monster->ResetElement();
        world.Frames(10);
    }
    state.counters["allocs_per_tap"] = static_cast<double>(tapAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MonsterTap)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
