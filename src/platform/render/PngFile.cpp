#include "platform/render/PngFile.h"

#include <png.h>

#include <cstring>

#include "platform/core/Log.h"

namespace PngFile {

bool Write(const Image& image, const std::string& path) {
    if (image.Empty()) {
        Log::Error("PNG {}: nothing to write (empty image)", path);
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Data(), 0, nullptr)) {
        Log::Error("PNG {}: cannot write: {}", path, png.message);
        return false;
    }
    return true;
}

std::optional<Image> Read(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Error("PNG {}: cannot read: {}", path, png.message);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    // Refuse absurd sizes before allocating: a damaged header must not exhaust memory.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        Log::Error("PNG {}: unsupported size {}x{}", path, png.width, png.height);
        png_image_free(&png);
        return std::nullopt;
    }
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Data(), 0, nullptr)) {
        Log::Error("PNG {}: cannot decode: {}", path, png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace PngFile
