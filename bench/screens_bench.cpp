// The main screen's per-frame path: the recovery message the map controller sends every frame,
// which moves the shown values and redraws the top bar of GameDialog (built from the game's own
// template).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"
#include "platform/ui/Offscreen.h"
#include "platform/ui/UiAssets.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiTemplate.h"
#include "player/UserModel.h"
#include "shell/Constant.h"
#include "shell/MessageManager.h"
#include "ui/GameDialog.h"
#include "ui/UiStartup.h"

#include "AllocationCounter.h"

namespace {

void BM_MainScreenRecoveryFrame(benchmark::State& state) {
    platform::ui::Offscreen::Get();
    RegisterUiBehaviours();
    const std::string assets = std::string(TAPMARCH_SOURCE_DIR) + "/assets";
    platform::ui::UiAssets::GetInstance().UseLooseFiles(assets);
    ResourceManager::GetInstance().SetDevelopmentRoot(assets);
    StaticDataInterface::LevelInfo().Load();
    MessageManager::GetInstance().Init();
    UserModel& user = UserModel::GetInstance();
    user.hp = 1000000;
    user.curHp = 0;

    platform::ui::UiRoot ui;
    auto prefab = ResourceManager::GetInstance().LoadResource<platform::ui::UiTemplate>("Assets/UI/Prefab/GameDialog.prefab");
    ui.Root().AddChild(prefab->Instantiate());
    ui.Update(1.0f / 60);  // the screen starts and listens

    // A frame's recovery: the troops' whole value changes about every tenth frame.
    AddPlayerProperty amounts;
    amounts.addHp = 0.1f;
    MessagePayload payload = amounts;
    const std::string route = Constant::MSG_ADD_PROPERTY_NOTIFY;
    long before = gAllocations.load();
    for (auto _ : state) MessageManager::GetInstance().EmitMessage(route, payload);
    long allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    MessageManager::GetInstance().Deinit();
}
BENCHMARK(BM_MainScreenRecoveryFrame);

}  // namespace
