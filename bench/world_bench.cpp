// Cost of the frame loop itself: walking the hierarchy, calling every component, and raising
// events on the hub.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/object/World.h"
#include "game/core/EventAggregator.h"

#include "AllocationCounter.h"

namespace {

// Does next to nothing per call, so the measured time is mostly that of the loop or event that
// calls it. Updates and signals share one count.
class Counter : public engine::Component {
public:
    int frames = 0;
    void OnSignal() { ++frames; }

protected:
    void OnUpdate() override { ++frames; }
};

// `objects` objects, each with three components, under ten roots.
void BM_WorldStep(benchmark::State& state) {
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    std::vector<engine::SceneObject*> roots;
    for (int r = 0; r < 10; ++r) roots.push_back(world.CreateObject("Root" + std::to_string(r)));
    for (int i = 0; i < objects; ++i) {
        // Deals the objects out in turn: 1000 objects give each root 100 children.
        engine::SceneObject* o = world.CreateObject("Object", roots[i % roots.size()]);
        for (int c = 0; c < 3; ++c) o->AddComponent<Counter>();
    }
    // One step before counting, so that whatever only the first step allocates is left out.
    world.Step(1.0 / 60);
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        world.Step(1.0 / 60);
        ++frames;
    }
    state.counters["components"] = objects * 3;
    // The lower limit of 1 avoids dividing by zero when no frame ran.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
    yandrel::SignalEvent event("Bench");
    // Sized once and never grown, because Subscribe is given the address of each element.
    std::vector<Counter> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) event.Subscribe<&Counter::OnSignal>(&l);
    for (auto _ : state) event.Raise();
    state.counters["listeners"] = static_cast<double>(listeners.size());
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

}  // namespace
