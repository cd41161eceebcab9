// Start-up cost of the static data: all twelve tables of the authoring tree, and the CSV reader on
// a text table the size the full game's is expected to reach. Also the player's recovery rates,
// which the map controller reads from the configuration table every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "content/ResourceManager.h"
#include "data/CSVReader.h"
#include "data/StaticDataManager.h"
#include "platform/Log.h"
#include "player/UserModel.h"

namespace {

const std::string kAssets = TAPMARCH_SOURCE_DIR "/assets";

void BM_LoadAllStaticTables(benchmark::State& state) {
    ResourceManager::GetInstance().SetDevelopmentRoot(kAssets);
    platform::Log::GetInstance().SetEchoToStderr(false);
    for (auto _ : state) {
        bool loaded = StaticDataManager::GetInstance().Init();
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("the static tables did not load");
    }
    StaticDataManager::GetInstance().Deinit();
}
BENCHMARK(BM_LoadAllStaticTables)->Unit(benchmark::kMicrosecond);

void BM_CsvReaderTextTable(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::string text = "TID,ZH,TW,JP,VN,EN\r\n编号,中文,繁体,日文,越南文,英文";
    for (int i = 0; i < rows; ++i) {
        std::string n = std::to_string(i);
        text += "\r\nT" + n + ",村长说第" + n + "句话,村長說第" + n + "句話,村長の" + n + "番目の言葉,Lời thứ " + n +
                " của trưởng làng,The elder's line " + n;
    }
    for (auto _ : state) {
        CSVReader reader;
        reader.LoadCSVFile(text);
        benchmark::DoNotOptimize(reader.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvReaderTextTable)->Arg(5000)->Unit(benchmark::kMillisecond);

// The five recovery rates of one frame: five configuration look-ups of keys longer than a short
// string, so a look-up that copied its key would allocate five times per frame.
void BM_PlayerRecoveryRatesPerFrame(benchmark::State& state) {
    ResourceManager::GetInstance().SetDevelopmentRoot(kAssets);
    platform::Log::GetInstance().SetEchoToStderr(false);
    if (!StaticDataManager::GetInstance().Init()) state.SkipWithError("the static tables did not load");
    UserModel& user = UserModel::GetInstance();
    for (auto _ : state) {
        float sum = user.GetPlayerRecoveryHp() + user.GetPlayerRecoveryAttack() + user.GetPlayerRecoveryDefense() +
                    user.GetPlayerRecoveryWorkman() + user.GetPlayerRecoveryPeople();
        benchmark::DoNotOptimize(sum);
    }
    StaticDataManager::GetInstance().Deinit();
}
BENCHMARK(BM_PlayerRecoveryRatesPerFrame)->Unit(benchmark::kNanosecond);

}  // namespace
