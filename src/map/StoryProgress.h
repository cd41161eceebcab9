#pragma once
// What the story has reached, as the main screen shows it: the current goal and whether the shop
// is open. Content sets both with ordinary event steps on the global store, so the map format
// stays as it is: the global parameter of Config GOAL_PARAMETER_KEY picks the texts row whose TID
// is "GOAL_" followed by its value, and the global switch of Config SHOP_OPEN_SWITCH_KEY opens the
// shop.
#include <cstdint>
#include <string>

class StoryProgress {
public:
    // The value of the goal parameter, cut to a whole number.
    static int32_t GoalNumber();
    // The goal's text in the current language; empty when no row names that goal.
    static std::string GoalText(int32_t goal);
    static bool IsShopOpen();
};
