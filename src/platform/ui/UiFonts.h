#pragma once
// The UI's two faces, DejaVu Sans and DejaVu Sans Bold from Debian's fonts-dejavu, loaded into an
// ImGui font atlas before the atlas is built. They are rasterised once at a large size and scaled
// down per text, which keeps big titles sharp; a missing font file falls back to ImGui's own font
// with a log line.
#include <imgui.h>
#include <string>

struct UiFonts {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;

    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    static UiFonts Load(ImFontAtlas& atlas, float pixelSize = 48.0f);
};
