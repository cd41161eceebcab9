// tapmarch-save-loop --data-dir DIR [--rounds N] [--from K] [--arm]
// tapmarch-save-loop --data-dir DIR --check [--arm]
//
// Saves through the game's own save code, round after round, each round one save point as the
// map screen takes it: the player record, the global variables, one map's variables, element
// states and start time. Every file of round n holds n: the element states' taps (a source used
// up), the player's gold (its reward) and global parameter 1 (a kill counter). After each round
// it prints "saved n". Rounds count from K (default 1).
//
// --check starts as the game does (the save journal completes a save a crash cut short), reads
// the save back through the game's readers and prints one JSON line of what every file holds.
// --arm sets TAPMARCH_CRASH_ARMED before the first save (or, with --check, before the start), for
// the crash injector the crash test preloads.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "map/MapGlobalData.h"
#include "map/MapRuntimeData.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SaveJournal.h"
#include "player/UserModel.h"
#include "shell/Config.h"

namespace {
constexpr int kElements = 20;

void Arm() { ::setenv("TAPMARCH_CRASH_ARMED", "1", 1); }

int Check(bool arm) {
    if (arm) Arm();
    platform::SaveJournal::GetInstance().Open(Config::DATA_ROOT);
    platform::Preferences::GetInstance().Load(Config::DATA_ROOT + "preferences.json");
    nlohmann::json values = nlohmann::json::object();
    UserModel& user = UserModel::GetInstance();
    user.InitUserData();
    values["user_data"] = user.gold;
    MapGlobalData global;
    global.LoadCommonData();
    values["global_variable_data"] = global.variableData.GetParameter(1);
    MapRuntimeData map;
    map.LoadData("map1");
    values["map1/VariableData"] = map.variableData.GetParameter(1);
    values["start_time"] = map.mapStartTime();
    for (const auto& [id, state] : map.changeElementDatas) values["map1/element_" + id] = state->mCurTapTimes();
    std::cout << values.dump() << std::endl;
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    long rounds = -1;  // for ever
    long from = 1;
    bool check = false, arm = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--check") check = true;
        else if (option == "--arm") arm = true;
        else if (i + 1 < argc && option == "--data-dir") dataDir = argv[++i];
        else if (i + 1 < argc && option == "--rounds") rounds = std::stol(argv[++i]);
        else if (i + 1 < argc && option == "--from") from = std::stol(argv[++i]);
    }
    if (dataDir.empty()) {
        std::cerr << "usage: tapmarch-save-loop --data-dir DIR [--rounds N] [--from K] [--arm] | --check [--arm]\n";
        return 2;
    }
    platform::Log::GetInstance().SetEchoToStderr(false);
    Config::DATA_ROOT = dataDir + "/";
    Config::SAVE_DATA_ROOT = Config::DATA_ROOT + "SaveData/";
    platform::FileSystem::GetInstance().CreateDirectories(Config::SAVE_DATA_ROOT);
    if (check) return Check(arm);
    platform::SaveJournal::GetInstance().Open(Config::DATA_ROOT);
    platform::Preferences::GetInstance().Load(Config::DATA_ROOT + "preferences.json");

    MapRuntimeData map;
    map.LoadData("map1");
    MapGlobalData global;
    UserModel& user = UserModel::GetInstance();
    for (int e = 0; e < kElements; ++e)
        map.changeElementDatas.emplace("e" + std::to_string(e), std::make_shared<ElementRuntimeDataBase>(ElementType::COLLECTION));
    if (arm) Arm();
    for (long round = from; rounds < 0 || round < from + rounds; ++round) {
        const auto n = static_cast<int32_t>(round);
        for (auto& [id, state] : map.changeElementDatas) state->mCurTapTimes(n);
        map.variableData.SetParameter(1, static_cast<float>(n));
        map.mapStartTime(n);
        global.variableData.SetParameter(1, static_cast<float>(n));
        user.gold = n;
        user.isChanged = true;
        // One save point, in the game's order: the map, the global variables, the player.
        platform::AtomicWriteBatch batch;
        map.SaveInto(batch);
        global.SaveCommonDataInto(batch);
        user.SaveInto(batch);
        if (!batch.Commit().ok) return 1;
        std::cout << "saved " << round << std::endl;
    }
    return 0;
}
