#pragma once
// Pictures of what was drawn: the window's back buffer read after the frame is complete and
// before it is swapped, written as PNG.
#include <string>

#include "platform/render/Image.h"

namespace Screenshot {

// The default framebuffer's back buffer, `width` x `height` from the bottom-left corner, turned so
// that the image's first row is the top of the screen.
Image ReadBackBuffer(int width, int height);

// ReadBackBuffer and PngFile::Write; false (logged) when the file cannot be written.
bool Capture(const std::string& path, int width, int height);

}  // namespace Screenshot
