#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"

namespace Screenshot {

Image ReadBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Image image(width, height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's first row is the bottom one; a PNG starts at the top.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(image.Data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    // The window has no use for alpha; a PNG viewer would show holes where blending left it below 1.
    image.SetAlpha(255);
    return image;
}

bool Capture(const std::string& path, int width, int height) {
    Image image = ReadBackBuffer(width, height);
    if (image.Empty()) {
        Log::Error("Screenshot {}: nothing to capture at {}x{}", path, width, height);
        return false;
    }
    if (!PngFile::Write(image, path)) return false;
    Log::Info("Screenshot written to {}", path);
    return true;
}

}  // namespace Screenshot
