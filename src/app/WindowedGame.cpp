#include "app/WindowedGame.h"

#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/DataFolder.h"
#include "platform/core/App.h"
#include "platform/core/Log.h"
#include "platform/core/QuitRequest.h"
#include "netplay/GamePlayerCore.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"
#include "platform/render/Image.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiContext.h"
#include "platform/render/Window.h"
#include "platform/ui/ImGuiUiPainter.h"
#include "platform/ui/UiRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Devices {
    Window window;
    Renderer renderer;
    UiContext ui;
};

// What the window takes from the game's run-time files: its own copies of the fonts, each face
// falling back to the system's, and the window's icon.
struct GameFiles {
    UiFontSettings fonts;
    std::optional<Image> icon;
};

bool Present(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return true;
    Log::Warn("Data: {} is missing", file.string());
    return false;
}

GameFiles FindGameFiles() {
    GameFiles files;
    const auto data = DataFolder::OfThisProgram();
    if (!data) return files;
    Log::Info("Data: run-time files from {}", data->string());
    for (auto [path, face] : {std::pair{&files.fonts.regularPath, "DejaVuSans.ttf"},
                              std::pair{&files.fonts.boldPath, "DejaVuSans-Bold.ttf"}}) {
        if (const auto own = *data / "fonts" / face; Present(own)) *path = own.string();
    }
    if (const auto icon = *data / "carrom.png"; Present(icon)) files.icon = PngFile::Read(icon.string());
    return files;
}

bool Open(App& app, Devices& d, const CommandLine& cmd) {
    WindowSettings ws;
    ws.title = "Carrom";
    ws.width = cmd.width;
    ws.height = cmd.height;
    ws.fullscreen = cmd.fullscreen;
    // Screenshots want the frame as drawn, not paced by the display.
    ws.vsync = cmd.screenshot.empty();
    // The renderer draws the scene into its own target (see Renderer).
    ws.depthBuffer = false;
    const GameFiles files = FindGameFiles();
    if (!d.window.Open(ws)) return false;
    // The board's pictures take longer to paint than the renderer and the UI take to start: paint
    // them meanwhile, at the size this window needs.
    TextureLibrary::Of(app).PaintAhead(d.window.DrawableSize().height);
    if (files.icon) d.window.SetIcon(*files.icon);
    if (!d.renderer.Init()) return false;
    return d.ui.Init(&d.window, files.fonts);
}

void SyncScreen(Input& input, Devices& d, SdlInputTranslator& translator) {
    PixelSize drawable = d.window.DrawableSize();
    PixelSize win = d.window.WindowSize();
    if (input.ScreenWidth() != drawable.width || input.ScreenHeight() != drawable.height)
        input.SetScreenSize(drawable.width, drawable.height);
    translator.SetPixelScale(win.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(win.width) : 1.0f);
}

void Draw(App& app, Devices& d, SceneDrawer& drawer, RenderFrame& frame, float dt) {
    PixelSize size = d.window.DrawableSize();
    const bool scene = drawer.Build(app, frame);
    d.ui.BeginFrame(dt);
    auto& textures = TextureLibrary::Of(app);
    ImGuiUiPainter painter(ImGui::GetBackgroundDrawList(), static_cast<float>(size.height), &d.ui,
                           [&](const std::string& name) {
                               return reinterpret_cast<ImTextureID>(
                                   static_cast<std::uintptr_t>(textures.GlId(name, d.renderer)));
                           });
    UiRenderer(painter).Draw(app);
    // The UI is laid out before the scene is drawn, so that a UI the same as the last frame's can
    // come back with the scene in one copy of the picture kept.
    const bool uiSame = d.ui.Render();
    FrameDamage::Rect uiChange;
    const bool placed = !uiSame && d.ui.ChangedIn(uiChange);
    if (!scene) d.ui.Draw();
    else if (d.renderer.DrawFrame(frame, size.width, size.height, uiSame, placed ? &uiChange : nullptr))
        d.ui.Draw(d.renderer.OverlayClip());
    if (scene) d.renderer.FinishFrame();
}

}  // namespace

int WindowedGame::Run(App& app, const CommandLine& cmd, Clock::time_point startedAt) {
    App::Scope scope(app);
    Devices d;
    if (!Open(app, d, cmd)) {
        std::fprintf(stderr, "carrom: cannot open a window with OpenGL 3.3 (see the log); "
                             "use --headless to play without one\n");
        return 1;
    }
    SdlInputTranslator translator(Input::Of(app));
    SceneDrawer drawer(d.renderer);
    RenderFrame frame;
    auto last = Clock::now();
    const bool capturing = !cmd.screenshot.empty();
    // An online match's screen is pictured at a given turn: the wait counts from when it shows.
    float turnShownAt = cmd.afterTurn > 0 ? -1.0f : 0.0f;
    Subscription turnWatch;
    if (capturing && cmd.afterTurn > 0)
        turnWatch = GamePlayerCore::S(app).onTurnShown.Subscribe([&](const GamePlayerCore::TurnShown& t) {
            if (turnShownAt < 0 && t.turn >= cmd.afterTurn) turnShownAt = app.time.unscaledTime;
        });
    int capturedFrames = 0;
    long framesDrawn = 0;
    auto firstFrame = Clock::now();
    auto reportRate = [&] {
        float seconds = std::chrono::duration<float>(Clock::now() - firstFrame).count();
        if (framesDrawn > 1 && seconds > 0)
            Log::Info("Drew {} frames in {:.2f} s: {:.1f} frames a second", framesDrawn, seconds,
                      static_cast<float>(framesDrawn - 1) / seconds);
    };
    while (!QuitRequest::Of(app).Requested()) {
        for (const SDL_Event& e : d.window.PollEvents()) {
            d.ui.ProcessEvent(e);
            translator.Handle(e);
        }
        if (d.window.QuitRequested()) {
            // A match under way asks the player first; its answer requests the quit.
            d.window.ClearQuitRequest();
            if (!QuitRequest::Of(app).AskBeforeClosing()) break;
        }
        SyncScreen(Input::Of(app), d, translator);
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A screenshot run steps in fixed frames so the picture does not depend on the machine's speed.
        // Not online, though: the other peers and the connection's silence run on the wall clock.
        if (capturing && cmd.afterTurn == 0) dt = 1.0f / 60.0f;
        if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, debugger) must not fast-forward the match
        app.Frame(dt);
        Draw(app, d, drawer, frame, dt);
        if (framesDrawn++ == 0) {
            firstFrame = Clock::now();
            Log::Info("First frame drawn {:.3f} s after start",
                      std::chrono::duration<float>(firstFrame - startedAt).count());
        }
        if (capturing && turnShownAt >= 0 && app.time.unscaledTime >= turnShownAt + cmd.after && ++capturedFrames > 1) {
            PixelSize size = d.window.DrawableSize();
            bool ok = Screenshot::Capture(cmd.screenshot, size.width, size.height);
            d.window.SwapBuffers();
            reportRate();
            return ok ? 0 : 1;
        }
        d.window.SwapBuffers();
    }
    reportRate();
    return 0;
}
