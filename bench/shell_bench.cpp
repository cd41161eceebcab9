// Per-frame costs of the shell: the scheduler pass and message emission.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "shell/MessageManager.h"
#include "shell/SchedulerManager.h"

#include "AllocationCounter.h"

namespace {

// The tick does almost nothing, so the measured time is the scheduler's own pass.
struct Timer {
    int fired = 0;
    void Tick() { ++fired; }
};

void BM_SchedulerUpdate(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    auto& scheduler = SchedulerManager::GetInstance();
    scheduler.Init();
    // Sized once and never grown, because each callback below holds the address of an element.
    std::vector<Timer> timers(count);
    // A realistic mix: most timers wait (1 s, 15 s, 60 s), some fire every frame.
    const float intervals[] = {0.0f, 1.0f, 15.0f, 60.0f, 0.02f};
    // With 1000 timers, i % 5 gives each of the five intervals 200 timers.
    for (size_t i = 0; i < count; ++i)
        scheduler.Scheduler(Callback::Bind<&Timer::Tick>(&timers[i]), intervals[i % 5], -1);
    for (int i = 0; i < 10; ++i) scheduler.Update(1.0f / 60);  // reach steady state
    // Read after registration and warm-up, so their allocations stay out of the per-frame figure.
    long before = gAllocations.load();
    for (auto _ : state) scheduler.Update(1.0f / 60);
    long allocations = gAllocations.load() - before;
    // Inverting the rate gives seconds per timer: a 20 us update of 1000 timers reads as 20n.
    state.counters["ns_per_timer"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The scheduler is a singleton that outlives the local timers, so it is shut down before they
    // are destroyed.
    scheduler.DeInit();
}
BENCHMARK(BM_SchedulerUpdate)->Arg(1000);

struct Listener : IMessageHandler {
    int heard = 0;
    void MessageCallbackHandler(const std::string&, const MessagePayload&) override { ++heard; }
};

void BM_EmitMessage(benchmark::State& state) {
    auto& bus = MessageManager::GetInstance();
    bus.Init();
    // The bus is given pointers to these elements, so the vector must not be resized while they
    // are registered.
    std::vector<Listener> listeners(10);
    const std::string route = "MSG_UPDATE_PROPERTY_NOTIFY";
    for (auto& listener : listeners) bus.AddListener(route, &listener);
    bus.AddListener("MSG_OTHER", &listeners[0]);
    // Built once outside the loop, so constructing it adds neither time nor allocations to an
    // emit.
    const MessagePayload payload = PlayerPropertyType::GOLD;
    long before = gAllocations.load();
    for (auto _ : state) bus.EmitMessage(route, payload);
    state.counters["allocs_per_emit"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    bus.Deinit();
}
BENCHMARK(BM_EmitMessage);

}  // namespace
