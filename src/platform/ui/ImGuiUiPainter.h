#pragma once
// A UiPainter that records into a Dear ImGui draw list, typically ImGui::GetBackgroundDrawList()
// between UiContext::BeginFrame and EndFrame, so the UI lies over the 3D scene and under any ImGui
// window. The window's draw step needs one call, DrawUi(app, uiContext), inside the ImGui frame.
//
// ImGui counts y down from the top of the display; the UI counts up from the bottom, so every
// y is flipped against the screen height given here.
#include <functional>
#include <imgui.h>
#include <string>

#include "platform/ui/UiPainter.h"

class App;
class UiContext;

class ImGuiUiPainter : public UiPainter {
public:
    // The window's textures by name; an empty lookup (or a null id) means "no such texture".
    using TextureLookup = std::function<ImTextureID(const std::string&)>;

    // `fonts` gives the DejaVu faces; without it ImGui's current font is used.
    ImGuiUiPainter(ImDrawList* list, float screenHeight, const UiContext* fonts, TextureLookup textures = {});

    void FillRect(const Rect& r, Color c, float cornerRadius) override;
    bool DrawTexture(const Rect& r, const std::string& texture, Color tint, float cornerRadius) override;
    void FillCircle(Vec2 centre, float radius, Color c) override;
    void DrawText(Vec2 topLeft, std::string_view text, float size, Color c, bool bold) override;
    float MeasureText(std::string_view text, float size, bool bold) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;

    static ImU32 ToImGui(Color c);
    // Draws the App's whole UI into the background draw list of `ui`'s context, whose frame must
    // be open (between BeginFrame and EndFrame), at the screen size Input reports.
    static void DrawUi(App& app, const UiContext& ui, TextureLookup textures = {});

private:
    ImVec2 Flip(Vec2 p) const { return {p.x, screenHeight_ - p.y}; }
    // Upper-left and lower-right corners in ImGui's coordinates.
    ImVec2 TopLeft(const Rect& r) const { return Flip({r.xMin(), r.yMax()}); }
    ImVec2 BottomRight(const Rect& r) const { return Flip({r.xMax(), r.yMin()}); }
    ImFont* Font(bool bold, float size) const;

    ImDrawList* list_;
    float screenHeight_;
    const UiContext* fonts_;
    TextureLookup textures_;
};
