#pragma once
// PNG reading and writing (libpng's simplified API), RGBA8, first row at the top of the picture.
#include <optional>
#include <string>

#include "platform/render/Image.h"

namespace PngFile {

// False (with a log line) when the file cannot be written.
bool Write(const Image& image, const std::string& path);

// Nothing (with a log line) when the file is missing or not a readable PNG.
std::optional<Image> Read(const std::string& path);

}  // namespace PngFile
