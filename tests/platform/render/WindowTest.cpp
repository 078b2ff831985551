#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/render/Window.h"
#include "support/Environment.h"

namespace {

// The X server applies size changes asynchronously: pump until the drawable settles on `want`.
PixelSize SettleOn(Window& w, PixelSize want) {
    for (int i = 0; i < 100 && w.DrawableSize() != want; ++i) {
        w.PollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return w.DrawableSize();
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    return e;
}

}  // namespace

void PrintTo(const PixelSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

TEST(Window, PumpsEveryEventAndNotesQuit) {
    CARROM_REQUIRE_DISPLAY();
    Window w;
    ASSERT_TRUE(w.Open({"test", 320, 200, false, false, true}));
    w.PollEvents();
    SDL_Event a = Key(SDLK_a), quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&a);
    SDL_PushEvent(&quit);
    auto events = w.PollEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].type, SDL_KEYDOWN) << "handed on in order, key included";
    EXPECT_EQ(events.back().type, SDL_QUIT);
    EXPECT_TRUE(w.QuitRequested());
    w.ClearQuitRequest();
    EXPECT_FALSE(w.QuitRequested());
}

// The drawable size is the size really drawn into: a clear colour reaches its far corner. Beyond
// the window's real surface the read gives nothing of it.
bool FillsTheDrawable(Window& w) {
    // The GL surface takes a new size at a swap, as the game's every frame has one.
    w.SwapBuffers();
    const PixelSize s = w.DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char corner[4] = {};
    glReadPixels(s.width - 1, s.height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    return corner[0] == 255 && corner[1] == 0 && corner[2] == 0;
}

// F11 asks for the whole screen and SetFullscreen(false) for the old size back. Whether anybody
// grants the request (no window manager here does), the drawable size is the one the window really
// has, and the window and drawable sizes agree on it.
TEST(Window, F11AndSetFullscreenSwitchAndTheDrawableSizeIsTheOneReallyGranted) {
    CARROM_REQUIRE_DISPLAY();
    SDL_Init(SDL_INIT_VIDEO);
    SDL_DisplayMode screen;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0) << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Window w;
    ASSERT_TRUE(w.Open({"test", 320, 200, false, false, true}));
    EXPECT_EQ(SettleOn(w, {320, 200}), (PixelSize{320, 200}));

    SDL_Event f11 = Key(SDLK_F11);
    SDL_PushEvent(&f11);
    w.PollEvents();
    EXPECT_TRUE(w.IsFullscreen());
    // Either the screen or, refused, the size it had.
    const PixelSize full = SettleOn(w, {screen.w, screen.h});
    EXPECT_TRUE(full == (PixelSize{screen.w, screen.h}) || full == (PixelSize{320, 200})) << full.width << "x" << full.height;
    EXPECT_EQ(w.WindowSize(), full);
    EXPECT_TRUE(FillsTheDrawable(w)) << "the game draws for the size it really has";

    w.SetFullscreen(false);
    EXPECT_FALSE(w.IsFullscreen());
    EXPECT_EQ(SettleOn(w, {320, 200}), (PixelSize{320, 200}));
    EXPECT_TRUE(FillsTheDrawable(w));

    // A resize the window really gets is followed.
    SDL_SetWindowSize(w.Handle(), 400, 240);
    EXPECT_EQ(SettleOn(w, {400, 240}), (PixelSize{400, 240}));
    EXPECT_TRUE(FillsTheDrawable(w));
}
