#pragma once
// Builders for the game's widgets in the house style: cards, raised buttons, labels, sliders,
// text fields and modal panels, each a small object tree of retained UI components, for every
// screen the scenes lay out (menu, match screen, turn controls). Behaviour is bound by the scene
// (button clicks, slider changes); the click helpers at the end are the one way it does so.
#include <functional>
#include <string>

#include "frontend/MenuStyle.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

class App;
class Button;
class Canvas;
class GameObject;
class InputField;
class Slider;
class Text;
class UiImage;

namespace MenuWidgets {

// An object carrying a canvas that scales with a 1280 x 720 reference screen; a root object
// unless a parent is given.
Canvas* MakeCanvas(App& app, const std::string& name, int sortOrder, GameObject* parent = nullptr);

// A child with a rectangle that fills its parent.
GameObject* Node(GameObject* parent, const std::string& name);
// Anchors as fractions of the parent, edges moved by offsets in canvas units.
void Anchor(GameObject* o, Vec2 min, Vec2 max, Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});
// A fixed size in canvas units, centred on an anchor point and moved by `offset`.
void Place(GameObject* o, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});

UiImage* AddImage(GameObject* o, Color color, float cornerRadius = 0);
// A child filling its parent (inset by `inset` units) with a colour.
UiImage* Fill(GameObject* parent, const std::string& name, Color color, float cornerRadius = 0, float inset = 0);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

// A rounded card with a wooden rim; returns the inner face, where content goes.
GameObject* Card(GameObject* parent, const std::string& name, Color rim, Color face);
// A raised button: a darker lip under a face that carries the label.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, float fontSize, Color face,
                   Color ink);
// A 0..1 slider with a brass fill and a cream knob.
Slider* MakeSlider(GameObject* parent, const std::string& name, float value);
// A text field inside a rim; the rim, named `name`, is what the caller places.
InputField* MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder, float fontSize,
                           int characterLimit);
GameObject* Rim(InputField* field);

// Darker by `f` (0..1), same alpha: lips and pressed shades.
Color Darker(Color c, float f);

// --- layouts built from the widgets above ------------------------------------------------------

// Deactivates `o` and hands it back, for panels that open later.
GameObject* Hidden(GameObject* o);
// A child of a fixed size, centred on an anchor point and moved by `offset` (see Place).
GameObject* Placed(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// A centred label of a fixed box.
Text* Line(GameObject* parent, const std::string& name, const std::string& text, float size, Color color, Vec2 anchor,
           Vec2 box, Vec2 offset = {0, 0}, bool bold = false);
inline constexpr float kButtonFontSize = 30;
// A raised button of a fixed size.
Button* PlacedButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
                     Vec2 offset, Color face, Color ink = MenuStyle::kCream, float fontSize = kButtonFontSize);
// A card of a fixed size at an offset from its parent's centre; returns its face.
GameObject* PlacedCard(GameObject* parent, const std::string& name, Vec2 size, Vec2 offset);
// The rectangle that places a card, given its face (what moves the card as a whole).
RectTransform* CardRect(GameObject* face);
// A hidden screen-covering shade that also keeps the finger from what lies behind it.
GameObject* ModalPanel(GameObject* parent, const std::string& name);

// --- binding ------------------------------------------------------------------------------------

// Shows or hides an object that may be gone.
void SetShown(const Handle<GameObject>& o, bool shown);
// Binds a click to an operation of a component, for as long as that component lives.
template <class T, class Owner>
void OnClick(Button* b, T* target, void (Owner::*operation)()) {
    b->onClick.AddListener(target, [operation](T& t) { (t.*operation)(); });
}
inline void OnClick(Button* b, std::function<void()> fn) { b->onClick.AddListener(std::move(fn)); }

}  // namespace MenuWidgets
