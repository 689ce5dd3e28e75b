// One frame with 10,000 components that have a frame hook.
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spin : public engine::Component {
public:
    float angle = 0;

protected:
    void update() override { angle += 90.0f * engine().time().deltaTime(); }
};

// Components without hooks of their own ride along, as most of a scene's do.
class Inert : public engine::Component {};

void BM_FrameWithHooks(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = engine.createObject("Spinner");
        o.addComponent<Spin>();
        o.addComponent<Inert>();
    }
    engine.runFrame(1.0 / 60.0);
    for (auto _ : state) engine.runFrame(1.0 / 60.0);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_FrameWithHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
