#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BoardTestScene.h"
#include "platform/render/PngFile.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/UiContext.h"
#include "platform/render/Window.h"
#include "support/Environment.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
    int r, g, b;
};

// The colour of the world point `p` in a screenshot, averaged over a 3x3 block to ride over
// anti-aliased edges and grain.
Rgb ColourAt(const Image& shot, Vec3 p) {
    Vec3 s = CameraMath::WorldToScreenPoint(p, {kWidth, kHeight}, BoardTestScene::CameraWorld(),
                                            BoardTestScene::kFieldOfView);
    int x = static_cast<int>(s.x), y = kHeight - 1 - static_cast<int>(s.y);  // PNG rows start at the top
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            Rgba8 c = shot.At(x + dx, y + dy);
            r += c.r, g += c.g, b += c.b;
        }
    return {r / 9, g / 9, b / 9};
}

std::string Describe(Rgb c) {
    return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class WindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        CARROM_REQUIRE_DISPLAY();
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        s.resizable = false;
        ASSERT_TRUE(window.Open(s));
        ASSERT_TRUE(renderer.Init());
    }
    Window window;
    Renderer renderer;
};

}  // namespace

TEST_F(WindowedTest, BoardScreenshotShowsWoodPiecesQueenAndLine) {
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    PixelSize size = window.DrawableSize();
    ASSERT_EQ(size, (PixelSize{kWidth, kHeight}));
    renderer.DrawFrame(scene.Frame(), size.width, size.height);
    EXPECT_EQ(renderer.LastStats().itemsCulled, 0);
    std::string path = ::testing::TempDir() + "carrom_render_board.png";
    ASSERT_TRUE(Screenshot::Capture(path, size.width, size.height));
    window.SwapBuffers();
    std::printf("board screenshot: %s\n", path.c_str());

    auto shot = PngFile::Read(path);
    ASSERT_TRUE(shot.has_value());
    using P = BoardTestScene::Piece;
    const float topY = BoardLayout::kPieceHeight;

    Rgb wood = ColourAt(*shot, {0, 0, 0.15f});
    EXPECT_TRUE(wood.r > 150 && wood.r > wood.g && wood.g > wood.b + 25) << "warm wood: " << Describe(wood);

    for (const P& p : BoardTestScene::Pieces()) {
        Rgb c = ColourAt(*shot, {p.position.x, topY, p.position.z});
        int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        switch (p.kind) {
            case P::kQueen:
                EXPECT_TRUE(c.r > 120 && c.g < 70 && c.b < 70) << "red queen: " << Describe(c);
                break;
            case P::kWhite:
                EXPECT_TRUE(lo > 150 && hi - lo < 60) << "white piece at " << p.position.x << "," << p.position.z
                                                      << ": " << Describe(c);
                break;
            case P::kBlack:
                EXPECT_TRUE(hi < 80) << "black piece at " << p.position.x << "," << p.position.z << ": " << Describe(c);
                break;
        }
    }

    Vec3 s = BoardTestScene::StrikerPosition(), e = BoardTestScene::LineEnd();
    Rgb line = ColourAt(*shot, Lerp({s.x, BoardTestScene::kLineY, s.z}, e, 0.6f));
    EXPECT_TRUE(line.b > 200 && line.g > 190 && line.r < 160) << "aiming line: " << Describe(line);

    Rgb hole = ColourAt(*shot, {-BoardLayout::kHoleCentre, 0, -BoardLayout::kHoleCentre});
    EXPECT_TRUE(std::max({hole.r, hole.g, hole.b}) < 50) << "near-left hole: " << Describe(hole);
}

TEST_F(WindowedTest, UiDrawsOverThe3dPicture) {
    UiContext ui;
    ASSERT_TRUE(ui.Init(&window));
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    for (SDL_Event& e : window.PollEvents()) ui.ProcessEvent(e);
    renderer.DrawFrame(scene.Frame(), kWidth, kHeight);
    ui.BeginFrame(1.0f / 60.0f);
    // ImGui's y runs down from the top: this square covers the top-left corner of the screen.
    ImGui::GetForegroundDrawList()->AddRectFilled({0, 0}, {100, 100}, IM_COL32(255, 0, 255, 255));
    ImGui::GetForegroundDrawList()->AddText(ui.Font(FontWeight::kBold, 36), 36, {200, 20},
                                            IM_COL32(255, 255, 255, 255), "Carrom");
    ui.EndFrame();
    Image shot = Screenshot::ReadBackBuffer(kWidth, kHeight);
    window.SwapBuffers();
    EXPECT_EQ(shot.At(50, 50), (Rgba8{255, 0, 255, 255}));
    int white = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 200; x < 330; ++x) white += shot.At(x, y).r > 200 && shot.At(x, y).g > 200;
    EXPECT_GT(white, 200) << "the title's glyphs";
    // The board is still there under the UI.
    Rgb wood = ColourAt(shot, {0, 0, 0.15f});
    EXPECT_GT(wood.r, 150);
}

TEST(UiContext, HeadlessFramesBuildDrawListsWithTheBakedFonts) {
    UiContext ui;
    ASSERT_TRUE(ui.Init(nullptr));
    EXPECT_FALSE(ui.Windowed());
    ImFont* regular = ui.Font(FontWeight::kRegular, 20);
    ImFont* bold = ui.Font(FontWeight::kBold, 20);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    EXPECT_EQ(ui.FontSize(regular), 24.0f) << "the next larger baked size";
    EXPECT_EQ(ui.FontSize(ui.Font(FontWeight::kRegular, 500)), 54.0f) << "the largest when beyond";
    ui.BeginFrame(0.016f, 800, 600);
    ImGui::GetForegroundDrawList()->AddText(bold, 24, {10, 10}, IM_COL32_WHITE, "Ready");
    ui.EndFrame();
    ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_EQ(data->DisplaySize.x, 800.0f);
}

TEST(UiContext, MissingFontFilesFallBackToTheBuiltInFont) {
    UiContext ui;
    UiFontSettings fonts;
    fonts.regularPath = "/nonexistent/regular.ttf";
    fonts.boldPath = "/nonexistent/bold.ttf";
    ASSERT_TRUE(ui.Init(nullptr, fonts));
    EXPECT_NE(ui.Font(FontWeight::kBold, 30), nullptr);
    ui.BeginFrame(0.0f);
    ui.EndFrame();
}

TEST_F(WindowedTest, SkipsItemsOutOfViewAndUnknownHandles) {
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    RenderFrame frame = scene.Frame();
    const std::size_t inView = frame.items.size();
    DrawItem behind = frame.items.back();
    behind.model = Mat4::Translation({0, 0, -5});  // behind the camera
    frame.items.push_back(behind);
    MeshHandle gone = renderer.AddMesh(MeshBuilder::Box({0.1f, 0.1f, 0.1f}));
    renderer.RemoveMesh(gone);
    DrawItem stale = frame.items.front();
    stale.mesh = gone;
    frame.items.push_back(stale);
    frame.items.push_back(DrawItem{});  // never had a mesh
    renderer.DrawFrame(frame, kWidth, kHeight);
    EXPECT_EQ(renderer.LastStats().itemsCulled, 1);
    EXPECT_EQ(renderer.LastStats().itemsDrawn, static_cast<int>(inView));
    EXPECT_GT(renderer.LastStats().triangles, 10000);
    // Nothing to draw into is not an error either.
    renderer.DrawFrame(frame, 0, 0);
    EXPECT_EQ(renderer.LastStats().itemsDrawn, 0);
}

// The depth target has sixteen bits, spent on the depth the items span rather than on the camera's
// near-to-far: a tile a third of a millimetre above a slab, at the board's distance, shows all over
// it (spread from 1 cm to 50 m, a step of depth there is about 2 mm). A cut-out tile shows the slab
// through where its texture is clear, and covers it where it is not.
TEST_F(WindowedTest, ATileAFractionOfAMillimetreUpHidesTheSlabAndCutOutsShowItWhereClear) {
    // The tiles reach farther back than the slab, so the slab is drawn first and a tile must pass
    // the depth test against it.
    const MeshHandle slab = renderer.AddMesh(MeshBuilder::Box({0.7f, 0.01f, 0.3f}));
    const MeshHandle tile = renderer.AddMesh(MeshBuilder::Box({0.12f, 0.01f, 0.5f}));
    const TextureHandle clear = renderer.AddTexture(Image(8, 8, {1, 1, 1, 0}));
    const TextureHandle solid = renderer.AddTexture(Image(8, 8, {1, 1, 1, 1}));
    ASSERT_TRUE(slab && tile && clear && solid);
    RenderFrame f;
    f.camera.world = BoardTestScene::CameraWorld();
    f.camera.fieldOfView = BoardTestScene::kFieldOfView;
    Material red, green;
    red.baseColor = {0.8f, 0.1f, 0.1f};
    green.baseColor = {0.1f, 0.8f, 0.1f};
    red.specular = green.specular = 0;
    constexpr float kGap = 0.0003f, kHalfThick = 0.005f;
    f.items.push_back({slab, Mat4::Translation({0, -kHalfThick, 0}), red, false});
    struct Tile {
        const char* what;
        float x;
        TextureHandle texture;
        bool showsTile;
    };
    const Tile tiles[] = {{"plain tile", -0.16f, {}, true},
                          {"cut-out tile, clear texture", 0.0f, clear, false},
                          {"cut-out tile, solid texture", 0.16f, solid, true}};
    for (const Tile& t : tiles) {
        Material m = green;
        m.texture = t.texture;
        if (t.texture) m.alphaCutoff = 0.5f;
        f.items.push_back({tile, Mat4::Translation({t.x, kGap - kHalfThick, 0}), m, false});
    }
    renderer.DrawFrame(f, kWidth, kHeight);
    const Image shot = Screenshot::ReadBackBuffer(kWidth, kHeight);
    window.SwapBuffers();
    for (const Tile& t : tiles) {
        int wrong = 0;
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                const Rgb c = ColourAt(shot, {t.x + i * 0.012f, kGap, j * 0.012f});
                wrong += (c.g > c.r) != t.showsTile;
            }
        EXPECT_EQ(wrong, 0) << t.what << " (81 points)";
    }
}

TEST(Renderer, WithoutAContextKeepsMeshBoundsForVisibility) {
    Renderer r;  // headless: never initialised, nothing uploaded
    MeshHandle h = r.AddMesh(MeshBuilder::Box({0.2f, 0.4f, 0.6f}));
    ASSERT_TRUE(h);
    Bounds b = r.MeshBounds(h);
    EXPECT_EQ(b.max.y, 0.2f);
    EXPECT_EQ(b.min.z, -0.3f);
    Mesh broken = MeshBuilder::Box({1, 1, 1});
    broken.normals.pop_back();
    EXPECT_FALSE(r.AddMesh(broken));
    EXPECT_FALSE(r.AddTexture(Image(4, 4)));
    r.DrawFrame(RenderFrame{}, 640, 480);
    EXPECT_EQ(r.LastStats().itemsDrawn, 0);
}

namespace {

int PixelsApart(const Image& a, const Image& b) {
    int apart = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            Rgba8 p = a.At(x, y), q = b.At(x, y);
            apart += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return apart;
}

}  // namespace

// A board at rest is drawn once and then copied, and its shadow map is kept: a frame that changes
// after repeats must come out exactly as a renderer that never saw the earlier frames draws it.
TEST_F(WindowedTest, RepeatedFramesKeepThePictureAndAChangeRedrawsIt) {
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    const RenderFrame still = scene.Frame();
    renderer.DrawFrame(still, kWidth, kHeight);
    const Image first = Screenshot::ReadBackBuffer(kWidth, kHeight);
    for (int i = 0; i < 3; ++i) {
        window.SwapBuffers();
        renderer.DrawFrame(still, kWidth, kHeight);
        EXPECT_EQ(PixelsApart(first, Screenshot::ReadBackBuffer(kWidth, kHeight)), 0) << "repeat " << i;
    }
    EXPECT_GT(renderer.LastStats().itemsDrawn, 20);

    struct Change {
        const char* what;
        void (*apply)(RenderFrame&);
        bool cameraMoves;  // the moving frame goes without FXAA; the first one at rest has it
    };
    const Change changes[] = {
        {"striker moved (its shadow with it)", [](RenderFrame& f) { f.items.back().model.m[3][0] += 0.05f; }, false},
        {"light turned", [](RenderFrame& f) { f.light.direction.x -= 0.3f; }, false},
        {"camera moved", [](RenderFrame& f) { f.camera.world.m[3][1] += 0.05f; }, true},
        {"line faded", [](RenderFrame& f) { f.lines[0].color.a *= 0.3f; }, false},
    };
    for (const Change& c : changes) {
        RenderFrame changed = still;
        c.apply(changed);
        window.SwapBuffers();
        renderer.DrawFrame(changed, kWidth, kHeight);
        if (c.cameraMoves) {
            const Image moving = Screenshot::ReadBackBuffer(kWidth, kHeight);
            window.SwapBuffers();
            renderer.DrawFrame(changed, kWidth, kHeight);
            EXPECT_GT(PixelsApart(moving, Screenshot::ReadBackBuffer(kWidth, kHeight)), 50) << "edges smoothed at rest";
        }
        const Image shown = Screenshot::ReadBackBuffer(kWidth, kHeight);
        EXPECT_GT(PixelsApart(first, shown), 50) << c.what;

        Renderer fresh;
        BoardTestScene freshScene;
        ASSERT_TRUE(fresh.Init());
        ASSERT_TRUE(freshScene.Load(fresh));
        RenderFrame reference = freshScene.Frame();
        c.apply(reference);
        window.SwapBuffers();
        fresh.DrawFrame(reference, kWidth, kHeight);
        EXPECT_EQ(PixelsApart(Screenshot::ReadBackBuffer(kWidth, kHeight), shown), 0) << c.what;
        // Back to the still board for the next change.
        window.SwapBuffers();
        renderer.DrawFrame(still, kWidth, kHeight);
        renderer.DrawFrame(still, kWidth, kHeight);
    }
}

// A piece rolling on a board at rest, or the aiming line moving over it, is shaded again only where
// it and its shadow were and are; the picture is the one a renderer drawing the whole frame makes.
TEST_F(WindowedTest, OnlyTheChangedPartIsShadedAgainAndThePictureIsTheWholeRedraws) {
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    RenderFrame frame = scene.Frame();
    renderer.DrawFrame(frame, kWidth, kHeight);
    EXPECT_EQ(renderer.LastStats().shadedShare, 1.0f);
    struct Step {
        const char* what;
        void (*apply)(RenderFrame&);
    };
    const Step steps[] = {
        {"striker rolled", [](RenderFrame& f) { f.items.back().model.m[3][0] += 0.03f; }},
        {"striker rolled on", [](RenderFrame& f) { f.items.back().model.m[3][2] -= 0.04f; }},
        {"striker turned red", [](RenderFrame& f) { f.items.back().material.baseColor = {0.9f, 0.1f, 0.1f, 1}; }},
        {"line moved", [](RenderFrame& f) {
             for (Vec3& p : f.lines[0].points) p.x += 0.02f;
         }},
    };
    for (const Step& step : steps) {
        step.apply(frame);
        window.SwapBuffers();
        renderer.DrawFrame(frame, kWidth, kHeight);
        const float share = renderer.LastStats().shadedShare;
        EXPECT_GT(share, 0.0f) << step.what;
        EXPECT_LT(share, 0.25f) << step.what;
        const Image shown = Screenshot::ReadBackBuffer(kWidth, kHeight);

        Renderer fresh;
        BoardTestScene freshScene;
        ASSERT_TRUE(fresh.Init());
        ASSERT_TRUE(freshScene.Load(fresh));
        window.SwapBuffers();
        fresh.DrawFrame(frame, kWidth, kHeight);
        EXPECT_EQ(PixelsApart(Screenshot::ReadBackBuffer(kWidth, kHeight), shown), 0) << step.what;
    }
    // The camera moving changes every pixel.
    frame.camera.world.m[3][1] += 0.02f;
    renderer.DrawFrame(frame, kWidth, kHeight);
    EXPECT_EQ(renderer.LastStats().shadedShare, 1.0f);
}

// A UI at rest over a board at rest comes back with the picture kept, without being drawn again;
// once it changes, the board shows under it as first drawn, not under the old UI.
TEST_F(WindowedTest, AStillOverlayIsKeptWithThePictureAndAChangedOneGoesOverTheBoardAgain) {
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    const RenderFrame still = scene.Frame();
    auto overlay = [](int x) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, 0, 200, 200);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    const int frames = Renderer::kOverlayRareFrames + 2;
    int drawn = 0;
    Image first;
    for (int i = 0; i < frames; ++i) {
        window.SwapBuffers();
        if (renderer.DrawFrame(still, kWidth, kHeight, i > 0)) overlay(0), ++drawn;
        renderer.FinishFrame();
        Image shown = Screenshot::ReadBackBuffer(kWidth, kHeight);
        if (i == 0) first = std::move(shown);
        else EXPECT_EQ(PixelsApart(first, shown), 0) << "frame " << i;
    }
    EXPECT_EQ(first.At(100, kHeight - 100), (Rgba8{255, 0, 255, 255}));
    EXPECT_LE(drawn, Renderer::kOverlayStillFrames + 1) << "the last frames come from the picture kept";

    window.SwapBuffers();
    EXPECT_TRUE(renderer.DrawFrame(still, kWidth, kHeight, false));
    overlay(600);
    renderer.FinishFrame();
    const Image moved = Screenshot::ReadBackBuffer(kWidth, kHeight);
    // Changing after a long rest, like a countdown's tick, it is kept again sooner.
    for (int i = 0; i < Renderer::kOverlaySettledFrames + 2; ++i) {
        window.SwapBuffers();
        const bool asked = renderer.DrawFrame(still, kWidth, kHeight, true);
        EXPECT_EQ(asked, i < Renderer::kOverlaySettledFrames) << "frame " << i << " after the change";
        if (asked) overlay(600);
        renderer.FinishFrame();
        EXPECT_EQ(PixelsApart(moved, Screenshot::ReadBackBuffer(kWidth, kHeight)), 0) << "frame " << i;
    }
    Renderer fresh;
    BoardTestScene freshScene;
    ASSERT_TRUE(fresh.Init());
    ASSERT_TRUE(freshScene.Load(fresh));
    window.SwapBuffers();
    fresh.DrawFrame(freshScene.Frame(), kWidth, kHeight);
    overlay(600);
    EXPECT_EQ(PixelsApart(Screenshot::ReadBackBuffer(kWidth, kHeight), moved), 0);
}

// A countdown ticking over a board and UI at rest, drawn the way the game draws its frames: the tick
// shades the scene again only under the changed digits and draws the UI only there, and the picture
// is the one a whole redraw gives (a translucent panel under the digits is not blended twice).
TEST_F(WindowedTest, AnOverlayChangeInPartLooksLikeAWholeRedraw) {
    UiContext ui;
    ASSERT_TRUE(ui.Init(&window));
    BoardTestScene scene;
    ASSERT_TRUE(scene.Load(renderer));
    const RenderFrame still = scene.Frame();
    auto draw = [&](Renderer& r, const char* count) {
        window.SwapBuffers();
        ui.BeginFrame(1.0f / 60.0f);
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // Over the middle of the board, where edges of pieces and lines run under the digits.
        list->AddRectFilled({480, 280}, {800, 440}, IM_COL32(60, 30, 10, 150), 12.0f);
        list->AddText(ui.Font(FontWeight::kBold, 54), 54, {600, 300}, IM_COL32(255, 255, 255, 120), count);
        list->AddText(ui.Font(FontWeight::kRegular, 24), 24, {500, 400}, IM_COL32(230, 220, 200, 255), "Your turn");
        const bool same = ui.Render();
        FrameDamage::Rect change;
        const bool placed = !same && ui.ChangedIn(change);
        if (r.DrawFrame(still, kWidth, kHeight, same, placed ? &change : nullptr)) ui.Draw(r.OverlayClip());
        r.FinishFrame();
        return Screenshot::ReadBackBuffer(kWidth, kHeight);
    };
    for (int i = 0; i < Renderer::kOverlayStillFrames + 2; ++i) draw(renderer, "23");
    const char* ticks[] = {"22", "9", "10"};
    for (const char* tick : ticks) {
        const Image shown = draw(renderer, tick);
        ASSERT_NE(renderer.OverlayClip(), nullptr) << tick;
        EXPECT_GT(renderer.LastStats().shadedShare, 0.0f) << tick;
        EXPECT_LT(renderer.LastStats().shadedShare, 0.05f) << tick;
        EXPECT_EQ(PixelsApart(draw(renderer, tick), shown), 0) << tick << ", kept";

        Renderer fresh;
        BoardTestScene freshScene;
        ASSERT_TRUE(fresh.Init());
        ASSERT_TRUE(freshScene.Load(fresh));
        EXPECT_EQ(PixelsApart(draw(fresh, tick), shown), 0) << tick;
    }
}

// Pictures painted ahead on worker threads are painted once, for the height given, and uploaded
// when first drawn; a picture registered later is painted on first use for that same height.
TEST_F(WindowedTest, TextureLibraryPaintsAheadOnceForTheWindowHeight) {
    TextureLibrary library;
    std::atomic<int> paints{0}, heightSeen{0};
    library.Register("sized", TextureLibrary::SizedPainter([&](int screenHeight) {
                         ++paints;
                         heightSeen = screenHeight;
                         return Image(8, 8, Color{0.8f, 0.4f, 0.2f, 1.0f});
                     }));
    library.PaintAhead(kHeight);
    library.PaintAhead(kHeight);  // nothing new to start
    library.Register("late", [&] {
        ++paints;
        return Image(4, 4);
    });
    TextureHandle sized = library.Resolve("sized", renderer);
    EXPECT_TRUE(sized);
    EXPECT_EQ(heightSeen.load(), kHeight);
    EXPECT_EQ(library.Resolve("sized", renderer), sized);
    EXPECT_TRUE(library.Resolve("late", renderer));
    EXPECT_EQ(paints.load(), 2);
    EXPECT_NE(library.GlId("sized", renderer), 0u);
    EXPECT_FALSE(library.Resolve("never registered", renderer));
}
