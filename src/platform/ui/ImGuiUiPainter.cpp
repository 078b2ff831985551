#include "platform/ui/ImGuiUiPainter.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/render/UiContext.h"
#include "platform/ui/UiRenderer.h"

ImGuiUiPainter::ImGuiUiPainter(ImDrawList* list, float screenHeight, const UiContext* fonts, TextureLookup textures)
    : list_(list), screenHeight_(screenHeight), fonts_(fonts), textures_(std::move(textures)) {}

ImU32 ImGuiUiPainter::ToImGui(Color c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImFont* ImGuiUiPainter::Font(bool bold, float size) const {
    if (fonts_)
        if (ImFont* f = fonts_->Font(bold ? FontWeight::kBold : FontWeight::kRegular, size)) return f;
    return ImGui::GetFont();
}

void ImGuiUiPainter::FillRect(const Rect& r, Color c, float cornerRadius) {
    if (!list_) return;
    list_->AddRectFilled(TopLeft(r), BottomRight(r), ToImGui(c), std::max(cornerRadius, 0.0f));
}

bool ImGuiUiPainter::DrawTexture(const Rect& r, const std::string& texture, Color tint, float cornerRadius) {
    if (!list_ || !textures_) return false;
    ImTextureID id = textures_(texture);
    if (!id) return false;
    list_->AddImageRounded(id, TopLeft(r), BottomRight(r), {0, 0}, {1, 1}, ToImGui(tint), std::max(cornerRadius, 0.0f));
    return true;
}

void ImGuiUiPainter::FillCircle(Vec2 centre, float radius, Color c) {
    if (!list_ || !(radius > 0)) return;
    list_->AddCircleFilled(Flip(centre), radius, ToImGui(c));
}

void ImGuiUiPainter::DrawText(Vec2 topLeft, std::string_view text, float size, Color c, bool bold) {
    if (!list_ || text.empty()) return;
    list_->AddText(Font(bold, size), size, Flip(topLeft), ToImGui(c), text.data(), text.data() + text.size());
}

float ImGuiUiPainter::MeasureText(std::string_view text, float size, bool bold) {
    ImFont* font = Font(bold, size);
    if (!font || text.empty()) return 0;
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

void ImGuiUiPainter::PushClip(const Rect& r) {
    if (list_) list_->PushClipRect(TopLeft(r), BottomRight(r), true);
}

void ImGuiUiPainter::PopClip() {
    if (list_) list_->PopClipRect();
}

void ImGuiUiPainter::DrawUi(App& app, const UiContext& ui, TextureLookup textures) {
    if (!ui.Initialised()) return;
    ui.MakeCurrent();
    ImGuiUiPainter painter(ImGui::GetBackgroundDrawList(), float(Input::Of(app).ScreenHeight()), &ui,
                           std::move(textures));
    UiRenderer(painter).Draw(app);
}
