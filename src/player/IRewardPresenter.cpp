/*
 * Keeps the registered presenter, without owning it; null means no pop-ups.
 */
#include "player/IRewardPresenter.h"

namespace {
IRewardPresenter* gPresenter = nullptr;
}

IRewardPresenter* IRewardPresenter::Get() { return gPresenter; }

void IRewardPresenter::SetInstance(IRewardPresenter* presenter) { gPresenter = presenter; }
