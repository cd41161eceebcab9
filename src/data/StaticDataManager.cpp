/*
 * Passes start-up loading and clearing on to StaticDataInterface through one shared object that
 * holds no tables itself.
 */
#include "data/StaticDataManager.h"

#include "data/StaticDataInterface.h"

StaticDataManager& StaticDataManager::GetInstance() {
    static StaticDataManager instance;
    return instance;
}

bool StaticDataManager::Init() { return StaticDataInterface::Init(); }

void StaticDataManager::Deinit() { StaticDataInterface::Deinit(); }
