/*
 * Keeps the one registered player model as a borrowed pointer, which is not owned and not deleted
 * here.
 */
#include "map/IMapPlayerModel.h"

#include "platform/Log.h"

namespace {
IMapPlayerModel* gPlayerModel = nullptr;
}

IMapPlayerModel* IMapPlayerModel::Get(const char* operation) {
    if (!gPlayerModel) platform::LogError(std::string("no player model for ") + operation);
    return gPlayerModel;
}

void IMapPlayerModel::SetInstance(IMapPlayerModel* model) { gPlayerModel = model; }
