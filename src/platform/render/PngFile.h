#pragma once
// PNG reading and writing (libpng's simplified API), RGBA8, first row at the top of the picture.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/render/Image.h"

namespace PngFile {

// False (with a log line) when the file cannot be written.
bool Write(const Image& image, const std::string& path);

// Nothing (with a log line) when the file is missing or not a readable PNG.
std::optional<Image> Read(const std::string& path);

// Writes an RGBA8 picture a row at a time, top row first, for a writer that never holds it whole.
// Any failure is logged once and makes every later call, and Finish, false.
class RowWriter {
public:
    RowWriter(const std::string& path, int width, int height);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    bool Ok() const { return ok_; }
    bool WriteRow(const std::uint8_t* rgba);
    // True when every row was written and the file is complete.
    bool Finish();

private:
    void Fail(const char* what);

    std::string path_;
    std::FILE* file_ = nullptr;
    void* png_ = nullptr;  // png_structp
    void* info_ = nullptr;  // png_infop
    int height_ = 0, rowsWritten_ = 0;
    bool ok_ = false;
};

}  // namespace PngFile
