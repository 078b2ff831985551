#pragma once
// What the X server itself says of a window's size. SDL believes a fullscreen request was granted
// as soon as it makes it; without a window manager to carry it out the window keeps its old size,
// and drawing for the size SDL believes puts most of the picture outside the window.
#include <SDL.h>

#include <optional>
#include <utility>

// Width and height of `window` on the X server; none when the window is not on X11 or the X
// library cannot be reached.
std::optional<std::pair<int, int>> X11WindowSize(SDL_Window* window);
