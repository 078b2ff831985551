#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"

namespace Screenshot {

Image ReadBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Image image(width, height);
    // Read in bands: a whole-window read would hold two more copies of the picture at once (ours
    // and the driver's staging), as much memory again as a full-HD window's colour buffer twice.
    constexpr int kBandRows = 64;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> band(stride * kBandRows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y0 = 0; y0 < height; y0 += kBandRows) {
        const int rows = std::min(kBandRows, height - y0);
        glReadPixels(0, y0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        // OpenGL's first row is the bottom one; a PNG starts at the top.
        for (int r = 0; r < rows; ++r)
            std::memcpy(image.Data() + static_cast<std::size_t>(height - 1 - (y0 + r)) * stride,
                        band.data() + static_cast<std::size_t>(r) * stride, stride);
    }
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
