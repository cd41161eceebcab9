/*
 * Holds the player's properties, props, buildings, explored maps and buffs, and changes, loads and
 * saves them. InitUserData fills the model from the save file, its backup or the configured start
 * values; later property changes go through UpdateProperty, which applies limits and sends
 * messages, and buffs use that same path. Changes set isChanged, SaveInto does nothing without it,
 * and a successful commit clears it. One field list, TAPMARCH_USER_FIELDS, drives clearing,
 * loading and saving, so a new saved field has to be in that list, in the model and in
 * UserSaveData.
 */
#include "player/UserModel.h"

#include <algorithm>


#include "data/StaticDataInterface.h"
#include "map/BinarySerializeOpt.h"
#include "map/MapDataHepler.h"
#include "platform/AtomicWriteBatch.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "player/IRewardPresenter.h"
#include "player/UserSaveData.h"
#include "shell/Config.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"
#include "shell/Utils.h"
#include "shell/WorldTimeManager.h"

// The fields that the model and its stored record share, by name.
#define TAPMARCH_USER_FIELDS(X)                                                                                  \
    X(gold) X(diamond) X(hp) X(curHp) X(attack) X(curAttack) X(defense) X(curDefense) X(workman) X(curWorkman)  \
    X(food) X(wood) X(stone) X(iron) X(people) X(curPeople) X(prestige) X(buildAddRate) X(studyAddRate)         \
    X(moldAddRate) X(trainAddRate) X(autoGold) X(autoFood) X(autoWood) X(autoStone) X(autoIron) X(autoPeople)   \
    X(attackAddRate) X(defenseAddRate) X(prestigeAddRate) X(battleGoldAddRate) X(critRate) X(missRate)          \
    X(boxGoldAddRate) X(autoHp) X(autoEquip) X(autoWokeman) X(lastGetWardHouseTime) X(curMapId) X(curChildMapId) \
    X(props) X(buildings) X(exploreMapIDs) X(buffs)

namespace {

using Type = PlayerPropertyType;

// Types whose increase pulses the property on the main screen and shows the reward pop-up.
bool IsShownGain(Type type) {
    // The range relies on the numeric values of the enum: renumbering the types changes which
    // gains are announced.
    int32_t value = static_cast<int32_t>(type);
    return (value >= 3 && value <= 16) || type == Type::CUR_WORKMAN;
}

void Emit(const char* route, const MessagePayload& payload = {}) { MessageManager::GetInstance().EmitMessage(route, payload); }

void LogTypeError(Type type) { platform::LogError("属性类型错误:" + std::to_string(static_cast<int32_t>(type))); }

// Each (type, amount) pair of two ";"-separated lists whose type is not 0.
template <typename F>
void ForEachPropertyPair(const std::string& types, const std::string& numbers, F&& apply) {
    Utils::ForEachPairedNumber(types, numbers, [&apply](const std::string& entry, int32_t amount) {
        int32_t type = Utils::IntParseByString(entry);
        if (type != 0) apply(static_cast<Type>(type), amount);
    });
}

}  // namespace

// Built at the first call and kept until the program ends, so pointers to it stay valid when the
// game is reset.
UserModel& UserModel::GetInstance() {
    static UserModel instance;
    return instance;
}

std::string UserModel::SaveFilePath() { return Config::SAVE_DATA_ROOT + "user_data"; }

std::string UserModel::BackupFilePath() { return Config::SAVE_DATA_ROOT + "user_data.bak"; }

// Gives direct access to the member behind a type, or nullptr for a type that has none. Writing
// through the pointer skips the limits, messages and change mark of UpdateProperty.
int32_t* UserModel::Field(Type type) {
    switch (type) {
        case Type::DIAMOND: return &diamond;
        case Type::GOLD: return &gold;
        case Type::HP: return &hp;
        case Type::CUR_HP: return &curHp;
        case Type::ATTACK: return &attack;
        case Type::CUR_ATTACK: return &curAttack;
        case Type::DEFENSE: return &defense;
        case Type::CUR_DEFENSE: return &curDefense;
        case Type::WORKMAN: return &workman;
        case Type::FOOD: return &food;
        case Type::WOOD: return &wood;
        case Type::STONE: return &stone;
        case Type::IRON: return &iron;
        case Type::PEOPLE: return &people;
        case Type::CUR_PEOPLE: return &curPeople;
        case Type::PRESTIGE: return &prestige;
        case Type::BUILD_ADD_RATE: return &buildAddRate;
        case Type::STUDY_ADD_RATE: return &studyAddRate;
        case Type::MOLD_ADD_RATE: return &moldAddRate;
        case Type::TRAIN_ADD_RATE: return &trainAddRate;
        case Type::AUTO_GOLD: return &autoGold;
        case Type::AUTO_FOOD: return &autoFood;
        case Type::AUTO_WOOD: return &autoWood;
        case Type::AUTO_STONE: return &autoStone;
        case Type::AUTO_IRON: return &autoIron;
        case Type::AUTO_PEOPLE: return &autoPeople;
        case Type::ATTACK_ADD_RATE: return &attackAddRate;
        case Type::DEFENSE_ADD_RATE: return &defenseAddRate;
        case Type::PRESTIGE_ADD_RATE: return &prestigeAddRate;
        case Type::BATTLE_GOLD_ADD_RATE: return &battleGoldAddRate;
        case Type::CRIT_RATE: return &critRate;
        case Type::MISS_RATE: return &missRate;
        case Type::BOX_GOLD_ADD_RATE: return &boxGoldAddRate;
        case Type::AUTO_HP: return &autoHp;
        case Type::AUTO_EQUIP: return &autoEquip;
        case Type::AUTO_WOKEMAN: return &autoWokeman;
        case Type::CUR_WORKMAN: return &curWorkman;
        default: return nullptr;
    }
}

// A type without a field is logged and reads as 0, the same number as an empty property.
int32_t UserModel::GetPropertyNumber(Type type) {
    const int32_t* field = Field(type);
    if (!field) {
        LogTypeError(type);
        return 0;
    }
    return *field;
}

bool UserModel::IsPropertyEnough(Type type, int32_t number) { return GetPropertyNumber(type) >= number; }

bool UserModel::UpdateProperty(Type type, OperatorType operatorType, int32_t number) {
    // A change by 0 succeeds without a message or a change mark. EQUAL is let through because
    // setting a property to 0 is a real change.
    if (operatorType != OperatorType::EQUAL && number == 0) return true;
    int32_t result = MapDataHepler::GetOperatorResult(GetPropertyNumber(type), number, operatorType);
    // Properties never go below 0 here: 5 reduced by 8 ends at 0. Whether a cost is affordable
    // must therefore be checked beforehand, since the result does not show it.
    if (result < 0) result = 0;

    if (operatorType == OperatorType::INCREASE && IsShownGain(type)) {
        Emit(Constant::MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY, type);
        // The pop-up gets the requested amount, before the limits below are applied.
        if (IRewardPresenter* presenter = IRewardPresenter::Get()) presenter->AddRewardDialog(type, number);
    } else if (type == Type::CUR_WORKMAN && operatorType == OperatorType::REDUCE) {
        // Sent before the new number of workmen is stored. This branch does the storing, marking
        // and notifying itself and returns, so the switch below is not reached for this case.
        Emit(Constant::MSG_CUROWRKMAN_REDUCE_NOTIFY);
        curWorkman = Utils::CompareNumber(0, workman, result);
        isChanged = true;
        Emit(Constant::MSG_UPDATE_PROPERTY_NOTIFY);
        return true;
    }

    // Read before the switch writes, so that the comparison afterwards can tell the first producer
    // from a further one.
    const bool hadProducer = HasIncomeProducer();
    switch (type) {
        // Changing a maximum also sets the current value: with hp 100 and curHp 40, an increase of
        // 20 leaves both at 120. The same holds for attack, defense, workmen and people.
        case Type::HP: hp = curHp = result; break;
        case Type::ATTACK: attack = curAttack = result; break;
        case Type::DEFENSE: defense = curDefense = result; break;
        case Type::WORKMAN: workman = curWorkman = result; break;
        case Type::PEOPLE: people = curPeople = result; break;
        // The current values pass through CompareNumber with 0 and their own maximum as the
        // limits.
        case Type::CUR_HP: curHp = Utils::CompareNumber(0, hp, result); break;
        case Type::CUR_ATTACK: curAttack = Utils::CompareNumber(0, attack, result); break;
        case Type::CUR_DEFENSE: curDefense = Utils::CompareNumber(0, defense, result); break;
        case Type::CUR_PEOPLE: curPeople = Utils::CompareNumber(0, people, result); break;
        case Type::CUR_WORKMAN: curWorkman = Utils::CompareNumber(0, workman, result); break;
        default: {
            // The remaining properties have no upper limit here. A type without a field ends in
            // false, before the change mark and the update message.
            int32_t* field = Field(type);
            if (!field) {
                LogTypeError(type);
                return false;
            }
            *field = result;
        }
    }
    // Income accrues from the moment something produces, not from the start of the game.
    if (!hadProducer && HasIncomeProducer()) lastGetWardHouseTime = WorldTimeManager::GetInstance().GetNowTimeSecond();
    isChanged = true;
    Emit(Constant::MSG_UPDATE_PROPERTY_NOTIFY);
    return true;
}

// A prop that is not in the map counts as 0 held.
int32_t UserModel::GetPorpCount(const std::string& propId) {
    auto it = props.find(propId);
    return it == props.end() ? 0 : it->second;
}

bool UserModel::UpdateProp(const std::string& propId, OperatorType operatorType, int32_t number) {
    if (operatorType == OperatorType::INCREASE) {
        if (IRewardPresenter* presenter = IRewardPresenter::Get()) presenter->AddRewardDialog(propId, number);
    }
    int32_t count = MapDataHepler::GetOperatorResult(GetPorpCount(propId), number, operatorType);
    auto it = props.find(propId);
    // A held prop that drops to 0 loses its entry: 3 held minus 3 erases the id, and GetPorpCount
    // then reads 0 from its absence.
    if (it == props.end()) props.emplace(propId, count);
    else if (count != 0) it->second = count;
    else props.erase(propId);
    isChanged = true;
    return true;
}

// A building without an entry is at level 1, not 0.
int32_t UserModel::GetBuildingLevel(const std::string& buildingID) {
    auto it = buildings.find(buildingID);
    return it == buildings.end() ? 1 : it->second;
}

bool UserModel::UpdateBuilding(const std::string& buildingId, OperatorType operatorType, int32_t number) {
    // The right side is evaluated before operator[] inserts an entry, as C++17 guarantees. A
    // building not yet stored therefore still reads level 1, and an increase of 1 stores 2; an
    // entry inserted first would read 0.
    buildings[buildingId] = MapDataHepler::GetOperatorResult(GetBuildingLevel(buildingId), number, operatorType);
    isChanged = true;
    return true;
}

void UserModel::UpdateMapPos(const std::string& mapId, const std::string& childMapId) {
    curMapId = mapId;
    curChildMapId = childMapId;
    UpdateExploreMaps(mapId, childMapId);
    // Set even when the child map was explored before, because the position itself is saved too.
    isChanged = true;
}

// Returns true when the child map is new to the list. The list of a map not visited before is
// created on access.
bool UserModel::UpdateExploreMaps(const std::string& mapId, const std::string& childMapId) {
    // Each child map once: the list says where the player has been, not how often.
    std::vector<std::string>& explored = exploreMapIDs[mapId];
    if (std::find(explored.begin(), explored.end(), childMapId) != explored.end()) return false;
    explored.push_back(childMapId);
    isChanged = true;
    return true;
}

// Empties the list but keeps the map's key; with nothing to clear, the model is not marked for
// saving.
void UserModel::ClearExploreMaps(const std::string& mapId) {
    auto it = exploreMapIDs.find(mapId);
    if (it == exploreMapIDs.end() || it->second.empty()) return;
    it->second.clear();
    isChanged = true;
}

// Keeps the first occurrence and the order: a, b, a becomes a, b. Marking the model as changed is
// left to the caller.
bool UserModel::DropRepeatedExploreMaps() {
    bool dropped = false;
    for (auto& [mapId, explored] : exploreMapIDs) {
        std::vector<std::string> once;
        for (const std::string& childMapId : explored)
            if (std::find(once.begin(), once.end(), childMapId) == once.end()) once.push_back(childMapId);
        // The sizes must be compared before the move below replaces the old list.
        dropped = dropped || once.size() != explored.size();
        explored = std::move(once);
    }
    return dropped;
}

void UserModel::AddBuff(const std::string& buffId, int64_t startTime) {
    // The buffs are saved with the player, so a changed start time alone must be written too.
    isChanged = true;
    auto it = buffs.find(buffId);
    if (it != buffs.end()) {
        // A buff already held just gets a new start time. Its amounts are not added again, so one
        // removal later takes back one addition.
        it->second = startTime;
        return;
    }
    // Stored even when the table has no row for it; such a buff changes no property.
    buffs.emplace(buffId, startTime);
    const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(buffId);
    if (!row) return;
    ForEachPropertyPair(row->getPropertyTypes, row->getPropertyNumbers,
                        [this](Type type, int32_t amount) { UpdateProperty(type, OperatorType::INCREASE, amount); });
}

void UserModel::RemoveBuff(const std::string& buffId) {
    // Erasing comes first and reports whether the buff was held, so removing it twice does not
    // subtract its amounts twice.
    if (!buffs.erase(buffId)) return;
    isChanged = true;
    const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById(buffId);
    if (!row) return;
    ForEachPropertyPair(row->getPropertyTypes, row->getPropertyNumbers,
                        [this](Type type, int32_t amount) { UpdateProperty(type, OperatorType::REDUCE, amount); });
}

float UserModel::GetPlayerRecoveryHp() {
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    // Adds a flat amount, a share of the maximum hit points and autoHp. With RECOVERY_HP 2,
    // RECOVERY_HP_PERCENT 0.05, hp 200 and autoHp 3 the result is 2 + 10 + 3 = 15.
    return static_cast<float>(config.GetInt("RECOVERY_HP")) + config.GetFloat("RECOVERY_HP_PERCENT") * static_cast<float>(hp) +
           static_cast<float>(autoHp);
}

float UserModel::GetPlayerRecoveryAttack() {
    // A share of the maximum, not of curAttack, so the amount stays the same however low the
    // current value is. Defense, workmen and people below follow the same pattern.
    return StaticDataInterface::ConfigInfo().GetFloat("RECOVERY_MONSTER_ATTACK") * static_cast<float>(attack);
}

float UserModel::GetPlayerRecoveryDefense() {
    return StaticDataInterface::ConfigInfo().GetFloat("RECOVERY_MONSTER_DEFENSE") * static_cast<float>(defense);
}

float UserModel::GetPlayerRecoveryWorkman() {
    return StaticDataInterface::ConfigInfo().GetFloat("RECOVERY_WORKMAN_PERCENT") * static_cast<float>(workman);
}

float UserModel::GetPlayerRecoveryPeople() {
    return StaticDataInterface::ConfigInfo().GetFloat("RECOVERY_PEOPLE_PERCENT") * static_cast<float>(people);
}

void UserModel::ClearToConstruction() {
    // Copies defaults field by field from a newly built model, so the singleton keeps its address.
    // A field missing from the list would carry its old value into the next game.
    UserModel fresh;
#define X(field) field = fresh.field;
    TAPMARCH_USER_FIELDS(X)
#undef X
    isChanged = false;
}

// Assigns the fields directly, without pop-ups or update messages, and leaves isChanged alone.
// After ClearToConstruction the mark is off, so a new game is not written until something changes.
void UserModel::ApplyStartValues() {
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    gold = config.GetInt("START_GOLD");
    diamond = config.GetInt("START_DIAMOND");
    hp = curHp = config.GetInt("START_HP");
    attack = curAttack = config.GetInt("START_ATTACK");
    defense = curDefense = config.GetInt("START_DEFENSE");
    workman = curWorkman = config.GetInt("START_WORKMAN");
    food = config.GetInt("START_FOOD");
    wood = config.GetInt("START_WOOD");
    stone = config.GetInt("START_STONE");
    iron = config.GetInt("START_IRON");
    people = curPeople = config.GetInt("START_PEOPLE");
    prestige = 0;
    curMapId = config.GetString("START_MAP_ID");
    curChildMapId = config.GetString("START_CHILD_MAP_ID");
    // Replaces the start map's list with the one child map the player stands on.
    exploreMapIDs[curMapId] = {curChildMapId};
    // Income is counted from now; the cleared value would not be the start of this game.
    lastGetWardHouseTime = WorldTimeManager::GetInstance().GetNowTimeSecond();
}

// Takes the stored values as they are, without the limits or messages of UpdateProperty.
void UserModel::LoadFrom(const UserSaveData& data) {
#define X(field) field = data.field;
    TAPMARCH_USER_FIELDS(X)
#undef X
}

void UserModel::InitUserData() {
    // Removes what an earlier game left in memory before either source fills the fields.
    ClearToConstruction();
    auto loaded = BinarySerializeOpt::XmlDeserializeOrBackup<UserSaveData>(SaveFilePath(), BackupFilePath());
    // Neither the save file nor its backup gave a record, so this is a new game.
    if (!loaded.record) {
        ApplyStartValues();
        return;
    }
    LoadFrom(*loaded.record);
    // Saves of earlier versions repeated an entry at every visit.
    if (DropRepeatedExploreMaps()) isChanged = true;
    if (loaded.fromBackup) {
        // Put a readable user_data back at once: until then a restart would find no good save.
        isChanged = true;
        SaveData();
    }
}

bool UserModel::SaveData() {
    // Saves the player alone, in a batch of its own; SaveInto serves callers that commit the
    // player together with other files.
    platform::AtomicWriteBatch batch;
    SaveInto(batch);
    return batch.Commit().ok;
}

// Adds to the batch without writing; the file changes when the caller commits. The commit handler
// captures this, so the model must still exist at that time, which holds for the singleton.
void UserModel::SaveInto(platform::AtomicWriteBatch& batch) {
    if (!isChanged) return;
    platform::LogInfo("保存玩家数据开始");
    UserSaveData data;
#define X(field) data.field = field;
    TAPMARCH_USER_FIELDS(X)
#undef X
    if (!BinarySerializeOpt::XmlserializeWithBackup(batch, SaveFilePath(), BackupFilePath(), data)) return;
    // A change made before the commit is told is in the set too: the set is written at once.
    batch.OnCommitted([this](bool ok) {
        if (!ok) {
            // The previous file is intact; the mark stays so that the next save tries again.
            platform::LogWarning("此类无法转换成xml " + std::string(UserSaveData::kXmlName) + ",cannot write " + SaveFilePath());
            platform::LogError("保存玩家数据失败");
            return;
        }
        platform::LogInfo("保存玩家数据完成");
        // Cleared after a successful commit and not earlier, since a failed write must leave the
        // changes marked.
        isChanged = false;
    });
}

// Starts over in memory without reading or deleting a save file. No update message is sent, so
// showing the new values is up to the caller.
void UserModel::ResetUserData() {
    ClearToConstruction();
    ApplyStartValues();
}
