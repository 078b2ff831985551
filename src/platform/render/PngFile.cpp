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

namespace {

void RaiseError(png_structp png, png_const_charp message) {
    Log::Error("PNG: {}", message);
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

RowWriter::RowWriter(const std::string& path, int width, int height) : path_(path), height_(height) {
    if (width <= 0 || height <= 0) {
        Log::Error("PNG {}: nothing to write ({}x{})", path, width, height);
        return;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log::Error("PNG {}: cannot open for writing", path);
        return;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_ = png, info_ = info;
    if (!info) {
        Fail("libpng could not start");
        return;
    }
    if (setjmp(png_jmpbuf(png))) {
        Fail("header not written");
        return;
    }
    png_init_io(png, file_);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    ok_ = true;
}

RowWriter::~RowWriter() {
    auto png = static_cast<png_structp>(png_);
    auto info = static_cast<png_infop>(info_);
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file_) std::fclose(file_);
}

void RowWriter::Fail(const char* what) {
    if (ok_ || rowsWritten_ == 0) Log::Error("PNG {}: cannot write: {}", path_, what);
    ok_ = false;
}

bool RowWriter::WriteRow(const std::uint8_t* rgba) {
    if (!ok_ || rowsWritten_ >= height_) return false;
    auto png = static_cast<png_structp>(png_);
    if (setjmp(png_jmpbuf(png))) {
        Fail("a row not written");
        return false;
    }
    png_write_row(png, rgba);
    ++rowsWritten_;
    return true;
}

bool RowWriter::Finish() {
    if (!ok_) return false;
    if (rowsWritten_ != height_) {
        Fail("rows missing");
        return false;
    }
    auto png = static_cast<png_structp>(png_);
    if (setjmp(png_jmpbuf(png))) {
        Fail("the end not written");
        return false;
    }
    png_write_end(png, static_cast<png_infop>(info_));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) Fail("the file not closed");
    return ok_;
}

}  // namespace PngFile
