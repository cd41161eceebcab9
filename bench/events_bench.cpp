// Event walk costs: an event of 1,000 items that act at once (the walk's own cost per item:
// the dispatch, the continuation and the list), run from AddEvent to the empty queue.
#include <benchmark/benchmark.h>

#include <memory>

#include "events/EventExecManager.h"
#include "map/EventData.h"
#include "platform/Log.h"
#include "shell/SchedulerManager.h"

namespace {

// Notes, tags and condition branches without a condition alternate: items that do nothing but
// be walked, so the figure is the executor's.
EventItemList MakeImmediateEvent(int count) {
    EventItemList items;
    items.emplace();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<EventItemBase> item;
        switch (i % 3) {
        case 0: item = std::make_shared<EventItemNotes>(); item->type = EventType::NOTES; break;
        case 1: {
            auto tag = std::make_shared<EventItemTag>();
            tag->type = EventType::TAG;
            tag->tag = "t" + std::to_string(i);
            item = tag;
            break;
        }
        default: item = std::make_shared<EventItemConditionBranch>(); item->type = EventType::CONDITION_BRANCH; break;
        }
        item->uniqueId = std::to_string(i);
        items->push_back(item);
    }
    return items;
}

void BM_ImmediateItems1000(benchmark::State& state) {
    platform::Log::GetInstance().SetEchoToStderr(false);
    SchedulerManager::GetInstance().Init();
    EventExecManager& queue = EventExecManager::GetInstance();
    int finished = 0;
    queue.InitManager([&] { ++finished; });
    const int count = 1000;
    EventItemList items = MakeImmediateEvent(count);
    for (auto _ : state) queue.AddEvent("bench", items, {});
    // Seconds per item, shown with an SI prefix (n for nanoseconds, u for microseconds).
    state.counters["per_item"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    queue.ClearManager();
    benchmark::DoNotOptimize(finished);
}
BENCHMARK(BM_ImmediateItems1000);

}  // namespace
