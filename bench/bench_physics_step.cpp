// One fixed physics step (0.02 s) of a full board: nineteen pieces in the opening layout on the
// real-size board, struck by the striker at 8 m/s. BM_StrikeStep averages the steps of the first
// three seconds after the strike (the figure to hold under 250 us); BM_StrikeStepFirstHalfSecond
// is its hardest part, the break itself; BM_FrozenBoardStep is the board between strikes, every
// body kinematic and the striker being placed. A break is chaotic, so successive iterations aim
// a few millimetres apart and the figure is their mean.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsTestBodies.h"

using namespace physics_test;

namespace {

struct StrikeScene {
    BoardWorld board;
    BodyHandle striker;

    explicit StrikeScene(bool frozen = false, float aim = 0.005f) {
        for (Vec3 at : OpeningLayout()) board.world.CreateBody(PieceDesc(at, frozen));
        striker = board.world.CreateBody(StrikerDesc({aim, 0, -0.25f}, frozen));
        if (frozen) return;
        StepFor(board.world, 0.1f);  // settled before the strike
        board.world.AddForce(striker, {0, 0, kStrikerMass * 8.0f / PhysicsWorld::kFixedStep});
    }
};

void RunStrike(benchmark::State& state, int steps) {
    const float aims[] = {-0.012f, -0.006f, 0.0f, 0.004f, 0.01f};
    std::int64_t stepped = 0, subSteps = 0;
    int shot = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<StrikeScene>(false, aims[shot++ % 5]);
        state.ResumeTiming();
        for (int i = 0; i < steps; ++i) {
            scene->board.world.Step();
            subSteps += scene->board.world.LastSubSteps();
        }
        stepped += steps;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(stepped), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The sub-steps a step takes on average: what the time per step mostly follows.
    state.counters["sub_steps"] = static_cast<double>(subSteps) / static_cast<double>(stepped);
}

void BM_StrikeStep(benchmark::State& state) { RunStrike(state, 150); }
void BM_StrikeStepFirstHalfSecond(benchmark::State& state) { RunStrike(state, 25); }

void BM_FrozenBoardStep(benchmark::State& state) {
    StrikeScene scene(true);
    float x = 0;
    for (auto _ : state) {
        x = x > 0.2f ? -0.2f : x + 0.001f;
        scene.board.world.SetPosition(scene.striker, {x, kStrikerHalfHeight, -0.25f});
        scene.board.world.Step();
        benchmark::DoNotOptimize(scene.board.world.Contacts().size());
    }
}

}  // namespace

BENCHMARK(BM_StrikeStep)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StrikeStepFirstHalfSecond)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FrozenBoardStep)->Unit(benchmark::kMicrosecond);
