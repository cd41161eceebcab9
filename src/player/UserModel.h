#pragma once
// The player: numeric properties, props, building levels, explored child maps, active buffs,
// position and the last warehouse collection. Every other part reads and changes the player
// through this one instance; it lives for the whole run and is stored as "user_data".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ITextValueSource.h"
#include "map/IMapPlayerModel.h"
#include "map/OrderedDictionary.h"

struct UserSaveData;
namespace platform {
class AtomicWriteBatch;
}

class UserModel : public IMapPlayerModel, public ITextPlayerSource {
public:
    static UserModel& GetInstance();

    // Loads "user_data", falling back to its backup copy when it is unreadable or missing (and
    // writing the restored record back at once); a first run (or no readable copy) starts from
    // the configured start values.
    void InitUserData();
    // Writes "user_data" (and refreshes its backup) when something changed since the last save,
    // as a set of its own; false when it was not written.
    bool SaveData();
    // The same files into a save point's set; the change mark clears when the set is committed.
    void SaveInto(platform::AtomicWriteBatch& batch);
    // After all progress was deleted: back to the first-run state, start values included.
    void ResetUserData() override;

    // An unknown type logs "属性类型错误:" and reads 0.
    int32_t GetPropertyNumber(PlayerPropertyType type) override;
    bool IsPropertyEnough(PlayerPropertyType type, int32_t number);
    // Applies the operator with number; results below 0 are 0, current values stay within their
    // maximum, and a changed maximum refills its current value. Emits the property messages.
    // The change that gives the warehouse its first producing rate starts its collection clock.
    bool UpdateProperty(PlayerPropertyType type, OperatorType operatorType, int32_t number) override;

    int32_t GetPorpCount(const std::string& propId) override;
    bool UpdateProp(const std::string& propId, OperatorType operatorType, int32_t number) override;

    // Some warehouse rate (AUTO_FOOD, AUTO_STONE, AUTO_WOOD, AUTO_IRON, AUTO_GOLD) is above 0.
    bool HasIncomeProducer() const { return autoFood > 0 || autoStone > 0 || autoWood > 0 || autoIron > 0 || autoGold > 0; }

    // 1 for a building that has no entry.
    int32_t GetBuildingLevel(const std::string& buildingID) override;
    bool UpdateBuilding(const std::string& buildingId, OperatorType operatorType, int32_t number);

    void UpdateMapPos(const std::string& mapId, const std::string& childMapId) override;
    // Adds the child map to the map's explored list unless it is there; true when added.
    bool UpdateExploreMaps(const std::string& mapId, const std::string& childMapId);
    // Keeps the first of each repeated entry of the explored lists; true when any went.
    bool DropRepeatedExploreMaps();
    void ClearExploreMaps(const std::string& mapId) override;

    // Starts a buff (applying its property amounts once) or restarts its time.
    void AddBuff(const std::string& buffId, int64_t startTime);
    // Ends a buff and takes its property amounts off again.
    void RemoveBuff(const std::string& buffId);

    // Amounts regained per second.
    float GetPlayerRecoveryHp();
    float GetPlayerRecoveryAttack();
    float GetPlayerRecoveryDefense();
    float GetPlayerRecoveryWorkman();
    float GetPlayerRecoveryPeople();

    // The save file and its backup copy.
    static std::string SaveFilePath();
    static std::string BackupFilePath();

    int32_t hp = 100;
    int32_t curHp = 100;
    int32_t attack = 4;
    int32_t curAttack = 4;
    int32_t defense = 1;
    int32_t curDefense = 1;
    int32_t workman = 10;
    int32_t curWorkman = 10;
    int32_t gold = 100;
    int32_t diamond = 2;
    int32_t food = 0;
    int32_t wood = 0;
    int32_t stone = 0;
    int32_t iron = 0;
    int32_t people = 200;
    int32_t curPeople = 100;
    int32_t prestige = 0;
    int32_t buildAddRate = 0;
    int32_t studyAddRate = 0;
    int32_t moldAddRate = 0;
    int32_t trainAddRate = 0;
    int32_t autoGold = 0;
    int32_t autoFood = 0;
    int32_t autoWood = 0;
    int32_t autoStone = 0;
    int32_t autoIron = 0;
    int32_t autoPeople = 0;
    int32_t attackAddRate = 0;
    int32_t defenseAddRate = 0;
    int32_t prestigeAddRate = 0;
    int32_t battleGoldAddRate = 0;
    int32_t critRate = 0;
    int32_t missRate = 0;
    int32_t boxGoldAddRate = 0;
    int32_t autoHp = 0;
    int32_t autoEquip = 0;
    int32_t autoWokeman = 0;
    int64_t lastGetWardHouseTime = 0;
    std::string curMapId = "map1";
    std::string curChildMapId = "1";
    OrderedDictionary<std::string, int32_t> props;
    OrderedDictionary<std::string, int32_t> buildings;
    OrderedDictionary<std::string, std::vector<std::string>> exploreMapIDs;
    OrderedDictionary<std::string, int64_t> buffs;
    bool isChanged = false;

private:
    UserModel() = default;
    // The field of a known type, or nullptr.
    int32_t* Field(PlayerPropertyType type);
    // Every field back to its value before any load.
    void ClearToConstruction();
    // The first-run values from the static configuration table.
    void ApplyStartValues();
    void LoadFrom(const UserSaveData& data);
};
