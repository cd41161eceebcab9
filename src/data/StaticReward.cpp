/*
 * Reads the reward table into records keyed by id. The four list columns are stored as raw text:
 * nothing here splits them or compares the lengths of paired lists.
 */
#include "data/StaticReward.h"

bool StaticReward::Load() {
    return LoadKeyed("Reward", {"id", "describe", "propertyTypes", "propertyNumbers", "propIds", "propNumbers"},
                     [](StaticTableLoader& table, int i) {
                         return StaticData::Static_Reward_t{table.Text(i, "id"),          table.Text(i, "describe"),
                                                            table.Text(i, "propertyTypes"), table.Text(i, "propertyNumbers"),
                                                            table.Text(i, "propIds"),     table.Text(i, "propNumbers")};
                     });
}
