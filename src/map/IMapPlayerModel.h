#pragma once
// What the map side needs of the player model: properties, props and building levels for the
// operands and the event operations, the player's position, explored child maps and the reset
// after all progress was deleted. The player model implements it and registers itself with
// SetInstance; until then every operation on the player logs an error and does nothing.
#include <cstdint>
#include <string>

#include "map/MapEnums.h"

class IMapPlayerModel {
public:
    virtual ~IMapPlayerModel() = default;

    virtual int32_t GetPropertyNumber(PlayerPropertyType type) = 0;
    virtual bool UpdateProperty(PlayerPropertyType type, OperatorType operatorType, int32_t number) = 0;
    virtual int32_t GetPorpCount(const std::string& propId) = 0;
    virtual bool UpdateProp(const std::string& propId, OperatorType operatorType, int32_t number) = 0;
    virtual int32_t GetBuildingLevel(const std::string& buildingId) = 0;
    virtual void UpdateMapPos(const std::string& mapId, const std::string& childMapId) = 0;
    virtual void ClearExploreMaps(const std::string& mapId) = 0;
    virtual void ResetUserData() = 0;

    // The registered player model, or nullptr (logged as an error with the operation's name).
    static IMapPlayerModel* Get(const char* operation);
    static void SetInstance(IMapPlayerModel* model);
};
