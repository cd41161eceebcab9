#pragma once
// What shows a new game after the saved game was deleted and the player, the map state and the
// global variables were reset: the map controller implements it (rebuilding the buff badges and
// showing the player's start map and child map) and registers itself while it runs. With
// nothing registered (no map shown yet, tests) there is nothing on screen to replace.
class IFreshStartHost {
public:
    virtual ~IFreshStartHost() = default;
    virtual void ShowFreshStart() = 0;

    static IFreshStartHost* Get();
    static void SetInstance(IFreshStartHost* host);
};
