#include <gtest/gtest.h>

#include <SDL.h>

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

TEST(Window, F11AndSetFullscreenSwitchToTheScreenAndBack) {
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
    EXPECT_EQ(SettleOn(w, {screen.w, screen.h}), (PixelSize{screen.w, screen.h}));

    w.SetFullscreen(false);
    EXPECT_FALSE(w.IsFullscreen());
    EXPECT_EQ(SettleOn(w, {320, 200}), (PixelSize{320, 200}));
}
