#include "platform/ui/UiFonts.h"

#include <filesystem>

#include "platform/core/Log.h"

namespace {

ImFont* LoadFace(ImFontAtlas& atlas, const char* path, float pixelSize) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Warn("Font {} is missing (package fonts-dejavu-core); using ImGui's built-in font", path);
        return nullptr;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    // Latin with its accents: player names are typed by people.
    return atlas.AddFontFromFileTTF(path, pixelSize, &config, atlas.GetGlyphRangesDefault());
}

}  // namespace

UiFonts UiFonts::Load(ImFontAtlas& atlas, float pixelSize) {
    UiFonts fonts;
    fonts.regular = LoadFace(atlas, kRegularPath, pixelSize);
    fonts.bold = LoadFace(atlas, kBoldPath, pixelSize);
    if (!fonts.regular) fonts.regular = atlas.AddFontDefault();
    if (!fonts.bold) fonts.bold = fonts.regular;
    return fonts;
}
