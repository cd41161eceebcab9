// The element kinds at play: the per-frame logic of a shown child map of 100 elements of mixed
// kinds while 20 struck monsters regenerate on two other child maps, and one tap on a monster
// (the blow, the counter-blow, the every-tap reward, the record registered for the next save).
// No map screen is built: drawing and the feedback effects are not part of these figures.
#include <benchmark/benchmark.h>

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
#include "platform/ui/Node.h"
#include "platform/ui/UiAssets.h"
#include "play/ChildMapController.h"
#include "play/ElementControllerBase.h"
#include "play/element/ElementKinds.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"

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
        fs::create_directories(mRoot / "Assets/UI");
        fs::create_directories(mRoot / "Assets/Game/MapData");
        fs::copy(kAssets / "Assets/UI/Prefab", mRoot / "Assets/UI/Prefab", fs::copy_options::recursive);
        fs::copy(kAssets / "Assets/Game/Csv", mRoot / "Assets/Game/Csv", fs::copy_options::recursive);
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
        MapDataManager::GetInstance().LoadMapData("bench", "1");

        for (const ChildMapData& data : MapDataManager::GetInstance().GetChildMapDatas()) {
            auto view = platform::ui::Node::Create("ChildMap");
            view->size = {720, 900};
            auto controller = std::make_shared<ChildMapController>();
            view->AddBehaviour(controller, "ChildMapController");
            controller->InitChidMap(MapDataManager::GetInstance().GetMapStaticData(), data, nullptr);
            controller->OnPlayerEnter();
            mViews.push_back(view);
            mChildMaps.push_back(controller);
        }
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
        SchedulerManager::GetInstance().DeInit();
        mChildMaps.clear();
        mViews.clear();
        MapDataManager::GetInstance().ClearMapData();
        IMapPlayerModel::SetInstance(nullptr);
        platform::DeviceClock::GetInstance().UseSystemClock(0);
        fs::remove_all(mRoot);
    }

    // One frame of the element logic: the scheduler's timers (bars, regeneration, time texts),
    // the shown child map's step and its elements' cool-down steps.
    void Frame() {
        constexpr float dt = 1.0f / 60.0f;
        SchedulerManager::GetInstance().Update(dt);
        ChildMapController& shown = *mChildMaps.front();
        shown.Update(dt);
        for (const auto& entry : shown.GetElements()) entry.second->Update(dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    ChildMapController& Shown() { return *mChildMaps.front(); }
    ChildMapController& Other() { return *mChildMaps.back(); }

private:
    fs::path mRoot = fs::temp_directory_path() / ("tapmarch-elements-bench-" + std::to_string(::getpid()));
    std::vector<std::shared_ptr<platform::ui::Node>> mViews;
    std::vector<std::shared_ptr<ChildMapController>> mChildMaps;
};

void BM_ElementFrame100Mixed20Regenerating(benchmark::State& state) {
    ElementWorld world;
    // A few producers producing, so that their time texts tick too.
    for (const auto& entry : world.Shown().GetElements())
        if (entry.second->GetElementType() == ElementType::PRODUCE) entry.second->SetCoolDown(1000000);
    for (auto _ : state) world.Frame();
    int regenerating = 0;
    for (const auto& entry : world.Other().GetElements()) {
        platform::Json element;
        entry.second->FillAutomationState(element);
        regenerating += element["hp_exact"].get<float>() < element["max_hp"].get<float>();
    }
    state.counters["regenerating_on_one_other_child_map"] = regenerating;
}
BENCHMARK(BM_ElementFrame100Mixed20Regenerating)->Unit(benchmark::kMicrosecond);

void BM_MonsterTap(benchmark::State& state) {
    ElementWorld world;
    ElementControllerBase* monster = world.Other().GetElements().front().second.get();
    UserModel& user = UserModel::GetInstance();
    user.curAttack = 10;
    for (auto _ : state) {
        user.curHp = user.hp;  // never weakened, so every tap is a full blow and counter-blow
        monster->ButtonClick();
        if (monster->IsDead) {
            state.PauseTiming();
            monster->ResetElement();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MonsterTap)->Unit(benchmark::kMicrosecond);

}  // namespace
