#include "platform/render/Window.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/X11Geometry.h"

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& s) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    videoInitialised_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s.depthBuffer ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, s.depthBuffer ? 8 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                               flags);
    if (!window_) {
        Log::Error("Window: cannot create a {}x{} OpenGL window: {}", s.width, s.height, SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        Close();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL {}.{} found, 3.3 needed", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        Close();
        return false;
    }
    fullscreen_ = s.fullscreen;
    SetVsync(s.vsync);
    Log::Info("Window: {}x{} on {} ({})", s.width, s.height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

void Window::Close() {
    x11Size_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInitialised_ = false;
}

std::vector<SDL_Event> Window::PollEvents() {
    std::vector<SDL_Event> events;
    x11Size_.reset();
    if (!window_) return events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quitRequested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
            e.window.windowID == SDL_GetWindowID(window_))
            quitRequested_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        events.push_back(e);
    }
    return events;
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    x11Size_.reset();
    if (on) SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("Window: cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Without a window manager nobody restores the old size on leaving; ask for it explicitly.
    if (!on && windowedSize_.width > 0) SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    fullscreen_ = on;
}

bool Window::SetVsync(bool on) {
    if (!window_) return false;
    // Adaptive sync first where asked for vsync: a late frame tears instead of halving the rate.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    // A driver without swap control never waits for the display: "off" is what it does anyway.
    if (on) Log::Warn("Window: cannot turn vsync on: {}", SDL_GetError());
    else Log::Debug("Window: swap interval not adjustable: {}", SDL_GetError());
    return false;
}

// Both sizes are what the window really has: where the X server says otherwise than SDL (a
// fullscreen or resize request nobody granted), the server is right. X has no high-density
// scaling under SDL 2, so there the two sizes are one.
std::optional<std::pair<int, int>> Window::X11Size() const {
    if (!x11Size_) x11Size_ = X11WindowSize(window_);
    return *x11Size_;
}

PixelSize Window::DrawableSize() const {
    PixelSize s;
    if (!window_) return s;
    if (auto real = X11Size()) return {real->first, real->second};
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

PixelSize Window::WindowSize() const {
    PixelSize s;
    if (!window_) return s;
    if (auto real = X11Size()) return {real->first, real->second};
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

void Window::SetIcon(const Image& icon) {
    if (!window_ || icon.Empty()) return;
    // SDL copies the pixels, so the surface may borrow them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Data()), icon.Width(),
                                                              icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warn("Window: the icon cannot be set: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}
