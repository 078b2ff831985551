#include "frontend/MenuWidgets.h"

#include "frontend/MenuStyle.h"
#include "platform/core/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace MenuWidgets {

namespace {
constexpr float kButtonLip = 6;  // canvas units the face stands above its lip
}

Canvas* MakeCanvas(App& app, const std::string& name, int sortOrder, GameObject* parent) {
    GameObject* o = app.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    RectTransform::On(*o)->Stretch();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    return canvas;
}

GameObject* Node(GameObject* parent, const std::string& name) {
    GameObject* o = parent->app().CreateObject(name);
    o->transform().SetParent(&parent->transform(), false);
    RectTransform::On(*o)->Stretch();
    return o;
}

void Anchor(GameObject* o, Vec2 min, Vec2 max, Vec2 offsetMin, Vec2 offsetMax) {
    RectTransform* rt = RectTransform::On(*o);
    rt->SetAnchors(min, max);
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {(offsetMin.x + offsetMax.x) * 0.5f, (offsetMin.y + offsetMax.y) * 0.5f};
    rt->sizeDelta = offsetMax - offsetMin;
}

void Place(GameObject* o, Vec2 anchor, Vec2 size, Vec2 offset) {
    RectTransform* rt = RectTransform::On(*o);
    rt->SetAnchors(anchor, anchor);
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = offset;
}

UiImage* AddImage(GameObject* o, Color color, float cornerRadius) {
    auto* image = o->AddComponent<UiImage>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

UiImage* Fill(GameObject* parent, const std::string& name, Color color, float cornerRadius, float inset) {
    GameObject* o = Node(parent, name);
    Anchor(o, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
    return AddImage(o, color, cornerRadius);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor alignment, bool bold) {
    GameObject* o = Node(parent, name);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->bold = bold;
    return t;
}

GameObject* Card(GameObject* parent, const std::string& name, Color rim, Color face) {
    GameObject* o = Node(parent, name);
    AddImage(o, rim, 26);
    return &Fill(o, "Face", face, 20, 7)->gameObject();
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, float fontSize, Color face,
                   Color ink) {
    GameObject* o = Node(parent, name);
    AddImage(o, Darker(face, 0.35f), 18);
    auto* button = o->AddComponent<Button>();
    UiImage* top = Fill(o, "Face", face, 18);
    Anchor(&top->gameObject(), {0, 0}, {1, 1}, {0, kButtonLip}, {0, 0});
    button->targetGraphic = top;
    // A disabled button keeps its colours readable, only faded.
    button->disabledColor = {0.82f, 0.80f, 0.78f, 0.55f};
    Label(&top->gameObject(), "Text", label, fontSize, ink, TextAnchor::MiddleCenter, true);
    return button;
}

Slider* MakeSlider(GameObject* parent, const std::string& name, float value) {
    GameObject* o = Node(parent, name);
    AddImage(o, MenuStyle::kWoodDark, 12);
    auto* slider = o->AddComponent<Slider>();
    slider->normalColor = Color::White();
    UiImage* fill = Fill(o, "Fill", MenuStyle::kBrass, 12);
    GameObject* handle = Node(o, "Handle");
    RectTransform* handleRect = RectTransform::On(*handle);
    handleRect->sizeDelta = {34, 14};
    AddImage(handle, MenuStyle::kWood, 1000);
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handleRect;
    slider->SetValueWithoutNotify(value);
    return slider;
}

InputField* MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder, float fontSize,
                           int characterLimit) {
    // The field's text is drawn over its own object and under its children, so the rim is a
    // parent and the field sits inside it.
    GameObject* rim = Node(parent, name);
    AddImage(rim, MenuStyle::kCreamDark, 14);
    GameObject* o = Node(rim, "Field");
    Anchor(o, {0, 0}, {1, 1}, {3, 3}, {-3, -3});
    AddImage(o, MenuStyle::kWhitePiece, 11);
    auto* field = o->AddComponent<InputField>();
    field->placeholder = placeholder;
    field->fontSize = fontSize;
    field->characterLimit = characterLimit;
    field->textColor = MenuStyle::kInk;
    field->placeholderColor = {MenuStyle::kInk.r, MenuStyle::kInk.g, MenuStyle::kInk.b, 0.45f};
    return field;
}

GameObject* Rim(InputField* field) { return &field->transform().parent()->gameObject(); }

Color Darker(Color c, float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }

GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

GameObject* Placed(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject* o = Node(parent, name);
    Place(o, anchor, size, offset);
    return o;
}

Text* Line(GameObject* parent, const std::string& name, const std::string& text, float size, Color color, Vec2 anchor,
           Vec2 box, Vec2 offset, bool bold) {
    Text* t = Label(parent, name, text, size, color, TextAnchor::MiddleCenter, bold);
    Place(&t->gameObject(), anchor, box, offset);
    return t;
}

Button* PlacedButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset, Color face, Color ink, float fontSize) {
    Button* b = MakeButton(parent, name, label, fontSize, face, ink);
    Place(&b->gameObject(), anchor, size, offset);
    return b;
}

GameObject* PlacedCard(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset) {
    GameObject* face = Card(parent, name, MenuStyle::kWoodDark, MenuStyle::kCream);
    Place(&face->transform().parent()->gameObject(), {0.5f, 0.5f}, size, offset);
    return face;
}

RectTransform* CardRect(GameObject* face) { return face->transform().parent()->gameObject().GetComponent<RectTransform>(); }

GameObject* ModalPanel(GameObject* parent, const std::string& name) {
    GameObject* panel = Hidden(Node(parent, name));
    AddImage(panel, MenuStyle::kDim);
    return panel;
}

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace MenuWidgets
