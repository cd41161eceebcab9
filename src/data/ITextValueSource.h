#pragma once
// Where the text placeholders read their live values. The static data sits below the map and the
// player, so they implement these and register themselves with GameCommonFunction at start-up.
#include <string>

#include "shell/PlayerPropertyType.h"

// Map and global parameters (the map data manager).
class ITextParameterSource {
public:
    virtual ~ITextParameterSource() = default;
    // The global parameter ikey when isGlobal, else the current map's; 0 when never set.
    virtual float GetGlobalParemeterValue(int ikey, bool isGlobal) = 0;
};

// Player properties and building levels (the player model).
class ITextPlayerSource {
public:
    virtual ~ITextPlayerSource() = default;
    virtual int GetPropertyNumber(PlayerPropertyType type) = 0;
    virtual int GetBuildingLevel(const std::string& buildingID) = 0;
};
