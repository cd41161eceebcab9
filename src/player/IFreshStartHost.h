#pragma once
// What shows a new game after the saved game was deleted and the player, the map state and the
// global variables were reset: the map side implements it (taking down the badges of the buffs
// the deleted game had, rebuilding the badges and showing the player's start map and child map)
// and registers itself. With nothing registered there is nothing on screen to replace.
#include <string>
#include <vector>

class IFreshStartHost {
public:
    virtual ~IFreshStartHost() = default;
    virtual void ShowFreshStart(const std::vector<std::string>& endedBuffIds) = 0;

    static IFreshStartHost* Get();
    static void SetInstance(IFreshStartHost* host);
};
