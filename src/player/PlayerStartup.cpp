/*
 * Connects the single player model to the map operations and the text placeholders, and offers a
 * JSON picture of it to automation. PlayerState reads the model each time it is called, so the
 * result shows the values of that moment.
 */
#include "player/PlayerStartup.h"

#include "data/GameCommonFunction.h"
#include "platform/AutomationChannel.h"
#include "player/UserModel.h"
#include "shell/Game.h"

namespace {

template <typename Dict>
platform::Json DictionaryJson(const Dict& dict) {
    platform::Json out = platform::Json::object();
    // Keys become the member names of the JSON object.
    for (const auto& [key, value] : dict) out[key] = value;
    return out;
}

platform::Json PlayerState() {
    UserModel& user = UserModel::GetInstance();
    platform::Json properties = platform::Json::object();
    // Starts at 1, leaving out value 0. A type without a field in the model would log a type error
    // here and read 0.
    for (int32_t value = 1; value < kPlayerPropertyTypeCount; ++value) {
        auto type = static_cast<PlayerPropertyType>(value);
        properties[std::string(PlayerPropertyTypeName(type))] = user.GetPropertyNumber(type);
    }
    return platform::Json{{"properties", properties},
                          {"props", DictionaryJson(user.props)},
                          {"buildings", DictionaryJson(user.buildings)},
                          {"explored", DictionaryJson(user.exploreMapIDs)},
                          {"buffs", DictionaryJson(user.buffs)},
                          {"map", user.curMapId},
                          {"child_map", user.curChildMapId},
                          {"last_warehouse_time", user.lastGetWardHouseTime},
                          {"changed", user.isChanged}};
}

}  // namespace

void RegisterPlayerStartup(Game& game) {
    UserModel& user = UserModel::GetInstance();
    IMapPlayerModel::SetInstance(&user);
    GameCommonFunction::SetTextPlayerSource(&user);
    game.App().Automation().AddStateField("player", PlayerState);
}
