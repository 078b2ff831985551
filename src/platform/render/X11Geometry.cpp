#include "platform/render/X11Geometry.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    // SDL loads the X library itself; the symbol is looked up in that copy rather than linked, so
    // a build without X (or a Wayland session) needs nothing more.
    using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                   unsigned*);
    static const GetGeometry getGeometry = [] {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
    }();
    if (!getGeometry) return std::nullopt;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    if (width == 0 || height == 0) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(width), static_cast<int>(height)};
#else
    (void)window;
    return std::nullopt;
#endif
}
