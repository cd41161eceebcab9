// tapmarch-save-loop --data-dir DIR [--rounds N]: saves the player record, the global variables
// and one map's variables, element states and start time through the game's save code, round
// after round; every file of round n holds n (gold, parameter 1, tap counts, start time). After
// each round it prints "saved n" on stdout. A test kills it at random moments and checks that
// every file is then the one of the last round printed or of the round after.
#include <iostream>
#include <memory>
#include <string>

#include "map/MapGlobalData.h"
#include "map/MapRuntimeData.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "player/UserModel.h"
#include "shell/Config.h"

namespace {
constexpr int kElements = 20;
}

int main(int argc, char** argv) {
    std::string dataDir;
    long rounds = -1;  // for ever
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--data-dir") dataDir = argv[i + 1];
        else if (option == "--rounds") rounds = std::stol(argv[i + 1]);
    }
    if (dataDir.empty()) {
        std::cerr << "usage: tapmarch-save-loop --data-dir DIR [--rounds N]\n";
        return 2;
    }
    platform::Log::GetInstance().SetEchoToStderr(false);
    Config::DATA_ROOT = dataDir + "/";
    Config::SAVE_DATA_ROOT = Config::DATA_ROOT + "SaveData/";
    platform::FileSystem::GetInstance().CreateDirectories(Config::SAVE_DATA_ROOT);
    platform::Preferences::GetInstance().Load(Config::DATA_ROOT + "preferences.json");

    MapRuntimeData map;
    map.LoadData("map1");
    MapGlobalData global;
    UserModel& user = UserModel::GetInstance();
    for (int e = 0; e < kElements; ++e)
        map.changeElementDatas.emplace("e" + std::to_string(e), std::make_shared<ElementRuntimeDataBase>(ElementType::COLLECTION));
    for (long round = 1; rounds < 0 || round <= rounds; ++round) {
        const auto n = static_cast<int32_t>(round);
        for (auto& [id, state] : map.changeElementDatas) state->mCurTapTimes(n);
        map.variableData.SetParameter(1, static_cast<float>(n));
        map.mapStartTime(n);
        global.variableData.SetParameter(1, static_cast<float>(n));
        user.gold = n;
        user.isChanged = true;
        // In the game's order: the map, the global variables, the player.
        map.SaveData();
        global.SaveCommonData();
        user.SaveData();
        std::cout << "saved " << round << std::endl;
    }
    return 0;
}
