#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"

namespace Screenshot {

namespace {

// Calls `row` with each row of the back buffer from the top, its alpha set to opaque: the window
// has no use for alpha, and a PNG viewer would show holes where blending left it below 1. Read in
// bands: a whole-window read would hold two more copies of the picture at once (ours and the
// driver's staging), as much memory again as a full-HD window's colour buffer twice.
template <class F>
void ForEachRowFromTop(int width, int height, F&& row) {
    constexpr int kBandRows = 64;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> band(stride * kBandRows);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL's first row is the bottom one.
    for (int top = height; top > 0; top -= kBandRows) {
        const int rows = std::min(kBandRows, top);
        glReadPixels(0, top - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        for (int r = rows - 1; r >= 0; --r) {
            std::uint8_t* p = band.data() + static_cast<std::size_t>(r) * stride;
            for (std::size_t a = 3; a < stride; a += 4) p[a] = 255;
            row(p);
        }
    }
}

}  // namespace

Image ReadBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Image image(width, height);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::uint8_t* next = image.Data();
    ForEachRowFromTop(width, height, [&](const std::uint8_t* row) {
        std::memcpy(next, row, stride);
        next += stride;
    });
    return image;
}

bool Capture(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screenshot {}: nothing to capture at {}x{}", path, width, height);
        return false;
    }
    // Row by row into the file: the picture is never held whole.
    PngFile::RowWriter png(path, width, height);
    if (!png.Ok()) return false;
    ForEachRowFromTop(width, height, [&](const std::uint8_t* row) { png.WriteRow(row); });
    if (!png.Finish()) return false;
    Log::Info("Screenshot written to {}", path);
    return true;
}

}  // namespace Screenshot
