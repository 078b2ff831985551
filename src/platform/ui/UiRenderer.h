#pragma once
// Draws the retained UI of an App through a UiPainter: every active canvas from the lowest sort
// order up, each tree parents first and siblings in order (the order the event system hits in
// reverse). Panels and images are filled (rounded) rectangles or textures, texts are laid out in
// their rectangles, buttons and other controls tint their target graphic by state, and sliders
// and text fields without their own images get plain ones drawn here.
//
// Reads the UI and changes nothing, so the headless build, which never draws, runs the same UI.
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/input/Rect.h"

class App;
class GameObject;
class Graphic;
class UiImage;
class InputField;
class Slider;
class Text;
class UiPainter;

class UiRenderer {
public:
    struct Style {
        Color sliderTrack{0.15f, 0.15f, 0.18f, 0.85f};
        Color sliderFill{0.30f, 0.70f, 1.00f, 1.0f};
        Color sliderHandle{1, 1, 1, 1};
        Color fieldBox{1, 1, 1, 1};
        Color caret{0.1f, 0.1f, 0.1f, 1};
        float fieldPadding = 8;  // canvas units
        float caretBlinkSeconds = 0.53f;
    };

    explicit UiRenderer(UiPainter& painter) : painter_(painter) {}
    Style style;

    void Draw(App& app);

private:
    void DrawObject(GameObject& o, float scale);
    void DrawImage(const UiImage& image, const Rect& r, float scale);
    void DrawText(const Text& text, const Rect& r, float scale);
    void DrawSlider(const Slider& slider, const Rect& r, bool hasOwnGraphic);
    void DrawInputField(const InputField& field, const Rect& r, float scale, bool hasOwnGraphic);
    Color Tinted(const Graphic& g) const;

    UiPainter& painter_;
    std::unordered_map<const Graphic*, Color> tints_;
    float seconds_ = 0;
};
