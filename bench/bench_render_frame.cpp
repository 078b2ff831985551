// Frames per second of the match board at 1280x720: shadow pass, lit pass, aiming line, resolve and
// swap, the way a windowed match draws. Under Xvfb this is Mesa's llvmpipe software renderer.
// Target: at least 60 frames per second (the "fps" counter). Needs a display: run under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_render_frame
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/render/BoardTestScene.h"
#include "platform/render/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Arguments: multisample count, FXAA on/off, shadow map size (0 = no shadows). The first row is the
// renderer's default.
void BM_DrawBoardFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    Window window;
    WindowSettings ws;
    ws.width = kWidth;
    ws.height = kHeight;
    ws.vsync = false;
    ws.resizable = false;
    if (!window.Open(ws)) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    Renderer renderer;
    RendererSettings rs;
    rs.msaaSamples = static_cast<int>(state.range(0));
    rs.fxaa = state.range(1) != 0;
    rs.shadowMapSize = static_cast<int>(state.range(2));
    BoardTestScene scene;
    if (!renderer.Init(rs) || !scene.Load(renderer)) {
        state.SkipWithError("renderer did not start");
        return;
    }
    RenderFrame frame = scene.Frame();
    float pulse = 0;
    for (auto _ : state) {
        // The aiming line pulses, as in a match, so its ribbon is rebuilt each frame.
        pulse += 0.05f;
        frame.lines[0].color.a = 0.6f + 0.4f * std::sin(pulse);
        renderer.DrawFrame(frame, kWidth, kHeight);
        window.SwapBuffers();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["items"] = renderer.LastStats().itemsDrawn;
}
BENCHMARK(BM_DrawBoardFrame)
    ->ArgNames({"msaa", "fxaa", "shadow"})
    ->Args({0, 1, 1024})
    ->Args({0, 0, 1024})
    ->Args({0, 1, 0})
    ->Args({0, 0, 0})
    ->Args({4, 0, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
