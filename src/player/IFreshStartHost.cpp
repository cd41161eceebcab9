/*
 * Keeps the registered host, without owning it; null means none.
 */
#include "player/IFreshStartHost.h"

namespace {
IFreshStartHost* gHost = nullptr;
}

IFreshStartHost* IFreshStartHost::Get() { return gHost; }

void IFreshStartHost::SetInstance(IFreshStartHost* host) { gHost = host; }
