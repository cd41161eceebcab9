// Map costs: reading a big map file into the model (beside the parse alone) and saving a map's
// changed state (beside the same save where flushing costs nothing).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <pugixml.hpp>

#include "map/BinarySerializeOpt.h"
#include "map/MapData.h"
#include "map/MapRuntimeData.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SaveJournal.h"
#include "shell/Config.h"

namespace {

OperatorNumber Operand(OperatorNumberType type, int32_t value) {
    OperatorNumber number;
    number.operatorNumberType = type;
    number.constantNumber = value;
    number.parameterKey = value;
    number.randomRange = {0, value};
    return number;
}

// An element of a kind chosen by its index, with a show condition and an event of two steps (a talk and a switch).
std::shared_ptr<ElementDataBase> MakeElement(int child, int index) {
    std::shared_ptr<ElementDataBase> element;
    switch (index % 4) {
    case 0: {
        auto monster = std::make_shared<ElementDataMonster>();
        monster->type = ElementType::MONSTER;
        monster->hp = 100 + index;
        monster->attack = 5;
        element = monster;
        break;
    }
    case 1: {
        auto collection = std::make_shared<ElementDataCollection>();
        collection->type = ElementType::COLLECTION;
        collection->tapTimes = 5;
        collection->WorkResId = "2";
        element = collection;
        break;
    }
    case 2: {
        auto npc = std::make_shared<ElementDataNPC>();
        npc->type = ElementType::NPC;
        npc->textId1 = "年轻人，山林里的野狼又出来伤人了。";
        npc->textId2 = "去东边的山林看看吧。";
        element = npc;
        break;
    }
    default: {
        auto move = std::make_shared<ElmentDataMove>();
        move->type = ElementType::MOVE;
        move->moveMask = MoveMask::RIGHT;
        move->textId1 = "山路被野狼挡住了。";
        element = move;
    }
    }
    element->id = "e" + std::to_string(child) + "_" + std::to_string(index);
    element->name = "元素" + std::to_string(index);
    element->rect = {index % 21, index / 21, 1, 1};
    element->bgResId = "img_tree";
    element->everyTapRewordId = "r_wood";
    element->tapRequireTime = 0.5f;
    Condition& show = element->showCondition.emplace();
    show.switch1 = SwitchCondition{index % 7, true};

    auto& events = element->eventDataList.emplace();
    for (EventTriggerType trigger : {EventTriggerType::CLICKED}) {
        EventData& event = events.emplace_back();
        event.eventTriggerType = trigger;
        event.id = MapText(element->id) + "_" + std::string(EnumName(trigger));
        auto talk = std::make_shared<EventItemTalkText>();
        talk->type = EventType::TALK_TEXT;
        talk->uniqueId = "1";
        talk->name = "村长";
        talk->text = "野狼都被你赶跑了！这些工具送给你。";
        auto flag = std::make_shared<EventItemOperationSwitch>();
        flag->type = EventType::OPERATION_SWITCH;
        flag->uniqueId = "2";
        flag->key = index % 7;
        flag->value = true;
        event.events.emplace() = {talk, flag};
    }
    return element;
}

const std::string& BigMapText() {
    static const std::string text = [] {
        MapData map;
        map.id = "big";
        map.name = "大地图";
        map.level = Operand(OperatorNumberType::CONSANT, 1);
        auto& childs = map.childs.emplace();
        for (int c = 0; c < 100; ++c) {
            ChildMapData& child = childs.emplace_back();
            child.id = std::to_string(c);
            child.position = {c % 10, c / 10};
            child.moveMask = 15;
            auto& elements = child.elements.emplace();
            for (int e = 0; e < 50; ++e) elements.push_back(MakeElement(c, e));
        }
        std::string out, error;
        BinarySerializeOpt::XmlSerializeToString(map, out, error);
        return out;
    }();
    return text;
}

void BM_PugixmlParseOnly(benchmark::State& state) {
    const std::string& text = BigMapText();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                      pugi::encoding_auto));
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);

void BM_LoadMapIntoModel(benchmark::State& state) {
    const std::string& text = BigMapText();
    for (auto _ : state) {
        auto map = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(text);
        if (!map) state.SkipWithError("the map did not read");
        benchmark::DoNotOptimize(map);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LoadMapIntoModel)->Unit(benchmark::kMillisecond);

// A save of 100 changed element states and changed variables (50 parameters, 20 switches, the
// start time with the preferences and their copy) as one set through the save journal: the
// slot holding the set flushed once, then the files written in place. Arg 0: on the disk;
// arg 1: in memory (tmpfs), where a flush costs nothing, so the difference is the flushes.
// Repeated runs report the median and the worst (max) of the repetitions.
void BM_SaveChangedMapState(benchmark::State& state) {
    platform::Log::GetInstance().SetEchoToStderr(false);
    const std::string base = state.range(0) == 0 ? std::filesystem::temp_directory_path().string() : "/dev/shm";
    const std::string root = base + "/tapmarch-map-bench-" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    const std::string previousRoot = Config::SAVE_DATA_ROOT;
    Config::SAVE_DATA_ROOT = root + "/SaveData/";
    std::filesystem::create_directories(root);
    platform::SaveJournal::GetInstance().Open(root);
    platform::Preferences::GetInstance().Load(root + "/prefs.json");

    MapRuntimeData runtime;
    runtime.LoadData("big");
    for (int i = 0; i < 100; ++i) {
        auto element = std::make_shared<ElementRuntimeDataBase>(ElementType::MONSTER);
        runtime.changeElementDatas.emplace("e" + std::to_string(i), element);
    }
    for (auto _ : state) {
        state.PauseTiming();
        int round = static_cast<int>(state.iterations());
        for (auto& [id, element] : runtime.changeElementDatas) element->mCurTapTimes(round);
        for (int key = 1; key <= 50; ++key) runtime.variableData.SetParameter(key, static_cast<float>(round + key) + 0.5f);
        for (int key = 1; key <= 20; ++key) runtime.variableData.SetSwitch(key, true);
        runtime.mapStartTime(round);
        state.ResumeTiming();
        runtime.SaveData();
    }
    platform::SaveJournal::GetInstance().Open("");
    Config::SAVE_DATA_ROOT = previousRoot;
    std::filesystem::remove_all(root);
    state.counters["files"] = 103;
}
double Worst(const std::vector<double>& readings) { return *std::max_element(readings.begin(), readings.end()); }
BENCHMARK(BM_SaveChangedMapState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("max", Worst);

// The floor of writing the same 102 files one at a time, each flushed and renamed and its
// directory flushed before the next (FileSystem::WriteFileAtomic): what a save costs when its
// flushes are not grouped. Only the file writes are timed, not the encoding.
void BM_SaveOneFileAtATime(benchmark::State& state) {
    const std::string root = std::filesystem::temp_directory_path().string() + "/tapmarch-map-bench-single-" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    auto& files = platform::FileSystem::GetInstance();
    const std::string element = BinarySerializeOpt::EncodeElementState(ElementRuntimeDataBase(ElementType::MONSTER));
    VariableData variables;
    for (int key = 1; key <= 50; ++key) variables.SetParameter(key, static_cast<float>(key) + 0.5f);
    for (int key = 1; key <= 20; ++key) variables.SetSwitch(key, true);
    std::string variableText, error;
    BinarySerializeOpt::XmlSerializeToString(variables, variableText, error);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) files.WriteFileAtomic(root + "/big/element_e" + std::to_string(i), element);
        files.WriteFileAtomic(root + "/big/VariableData", variableText);
        files.WriteFileAtomic(root + "/prefs.json", "{\"MAP_START_TIME_big\": {\"s\": \"1\"}}");
    }
    std::filesystem::remove_all(root);
    state.counters["files"] = 102;
}
BENCHMARK(BM_SaveOneFileAtATime)->Unit(benchmark::kMillisecond);

}  // namespace
