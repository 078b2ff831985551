#pragma once
// The window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy). It pumps
// SDL's events and hands every one of them to the caller, whose input layer gives them meaning;
// the window itself reacts only to quitting, resizing and F11 (fullscreen).
#include <SDL.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class Image;

struct WindowSettings {
    std::string title;  // the game names its window
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // A depth and stencil buffer of the window's own. A renderer drawing its scene off-screen, and
    // only copying pictures and the UI into the window, has no use for one (a full-HD one is 8 MB).
    bool depthBuffer = true;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with a log line naming SDL's reason, when there is no display or no OpenGL 3.3.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // Every pending event, in order. Quit requests and size changes are also noted here.
    std::vector<SDL_Event> PollEvents();
    bool QuitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }

    void SwapBuffers();
    // Fullscreen at the desktop's resolution, or back to the window's last size.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool IsFullscreen() const { return fullscreen_; }
    // False when the driver cannot change the swap interval.
    bool SetVsync(bool on);

    // Size of the GL drawable in pixels (differs from WindowSize on high-density screens). Both sizes
    // ask the X server once between two PollEvents (a round trip to it costs about as much as
    // drawing a small frame) and keep its answer until the next.
    PixelSize DrawableSize() const;
    // Size in screen coordinates, what SDL's mouse and touch positions are measured in.
    PixelSize WindowSize() const;

    // The picture window managers show for the window (task bar, window switcher); nothing before Open.
    void SetIcon(const Image& icon);

    SDL_Window* Handle() const { return window_; }
    SDL_GLContext GlContext() const { return context_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoInitialised_ = false;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    PixelSize windowedSize_;  // size to return to when leaving fullscreen
    // The X server's answer for the window's size since the last PollEvents; empty until asked.
    mutable std::optional<std::optional<std::pair<int, int>>> x11Size_;
    std::optional<std::pair<int, int>> X11Size() const;
};
