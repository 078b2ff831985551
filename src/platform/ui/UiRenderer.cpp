#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTree.h"

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void UiRenderer::Draw(App& app) {
    App::Scope scope(app);
    seconds_ = app.time.unscaledTime;
    tints_.clear();
    for (Selectable* s : app.FindObjectsOfType<Selectable>())
        if (Graphic* g = s->TargetGraphic()) tints_[g] = s->CurrentTint();
    for (Canvas* canvas : UiTree::CanvasesInDrawOrder(app)) {
        float scale = canvas->ScaleFactor();
        UiTree::ForEachObject(*canvas, [&](GameObject& o) { DrawObject(o, scale); });
    }
}

Color UiRenderer::Tinted(const Graphic& g) const {
    auto it = tints_.find(&g);
    return it == tints_.end() ? g.color : Multiply(g.color, it->second);
}

void UiRenderer::DrawObject(GameObject& o, float scale) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    bool hasGraphic = false;
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        hasGraphic = true;
        if (auto* image = dynamic_cast<UiImage*>(g)) DrawImage(*image, r, scale);
        if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, r, scale);
    }
    for (Slider* s : o.GetComponents<Slider>())
        if (s->enabled()) DrawSlider(*s, r, hasGraphic);
    for (InputField* f : o.GetComponents<InputField>())
        if (f->enabled()) DrawInputField(*f, r, scale, hasGraphic);
}

void UiRenderer::DrawImage(const UiImage& image, const Rect& r, float scale) {
    Color c = Tinted(image);
    if (c.a <= 0) return;
    float radius = image.cornerRadius * scale;
    if (!image.sprite.empty() && painter_.DrawTexture(r, image.sprite, c, radius)) return;
    painter_.FillRect(r, c, radius);
}

void UiRenderer::DrawText(const Text& text, const Rect& r, float scale) {
    Color c = Tinted(text);
    if (c.a <= 0 || text.text.empty()) return;
    float size = text.fontSize * scale;
    auto measure = [&](std::string_view s) { return painter_.MeasureText(s, size, text.bold); };
    for (const TextLine& line : TextLayout::Layout(text.text, r, size, text.alignment, text.wrap, measure))
        painter_.DrawText(line.topLeft, line.text, size, c, text.bold);
}

void UiRenderer::DrawSlider(const Slider& slider, const Rect& r, bool hasOwnGraphic) {
    Color tint = slider.CurrentTint();
    float cross = slider.Vertical() ? r.width : r.height;
    if (!hasOwnGraphic) painter_.FillRect(r, Multiply(style.sliderTrack, tint), cross * 0.5f);
    float n = slider.normalizedValue();
    float at = slider.Reversed() ? 1 - n : n;
    Vec2 lo = r.min(), hi = r.max();
    // The fill runs from the slider's start to the value; its far edge is the handle's centre.
    if (!slider.fillRect) {
        Rect fill = r;
        if (slider.Vertical()) {
            float y = lo.y + r.height * at;
            fill = slider.Reversed() ? Rect::MinMax({lo.x, y}, hi) : Rect::MinMax(lo, {hi.x, y});
        } else {
            float x = lo.x + r.width * at;
            fill = slider.Reversed() ? Rect::MinMax({x, lo.y}, hi) : Rect::MinMax(lo, {x, hi.y});
        }
        if (fill.width > 0 && fill.height > 0) painter_.FillRect(fill, Multiply(style.sliderFill, tint), cross * 0.5f);
    }
    if (!slider.handleRect) {
        Vec2 centre = slider.Vertical() ? Vec2{r.center().x, lo.y + r.height * at} : Vec2{lo.x + r.width * at, r.center().y};
        painter_.FillCircle(centre, cross * 0.5f, Multiply(style.sliderHandle, tint));
    }
}

void UiRenderer::DrawInputField(const InputField& field, const Rect& r, float scale, bool hasOwnGraphic) {
    if (!hasOwnGraphic) painter_.FillRect(r, Multiply(style.fieldBox, field.CurrentTint()), 4 * scale);
    float pad = style.fieldPadding * scale;
    Rect inner{r.x + pad, r.y, std::max(r.width - 2 * pad, 0.0f), r.height};
    float size = field.fontSize * scale;
    bool empty = field.text().empty();
    const std::string shown = empty ? field.placeholder : field.DisplayText();
    auto measure = [&](std::string_view s) { return painter_.MeasureText(s, size, false); };
    auto lines = TextLayout::Layout(shown, inner, size, field.alignment, false, measure);
    bool focused = field.isFocused();
    // A text longer than the box scrolls so that the end, where the caret is, stays in view.
    float shift = 0;
    if (!lines.empty() && focused && !empty) shift = std::min(0.0f, inner.xMax() - (lines[0].topLeft.x + lines[0].width));
    painter_.PushClip(inner);
    for (const TextLine& l : lines)
        painter_.DrawText({l.topLeft.x + shift, l.topLeft.y}, l.text, size, empty ? field.placeholderColor : field.textColor,
                          false);
    bool caretOn = std::fmod(seconds_, 2 * style.caretBlinkSeconds) < style.caretBlinkSeconds;
    if (focused && caretOn) {
        float x = empty || lines.empty() ? TextLayout::Layout("|", inner, size, field.alignment, false, measure)[0].topLeft.x
                                         : lines.back().topLeft.x + lines.back().width + shift;
        float top = inner.center().y + size * 0.5f;
        painter_.FillRect({x, top - size, std::max(1.0f, scale * 1.5f), size}, style.caret, 0);
    }
    painter_.PopClip();
}
