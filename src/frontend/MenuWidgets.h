#pragma once
// Builders for the front end's widgets in the house style: cards, raised buttons, labels,
// sliders and text fields, each a small object tree of retained UI components. They only build;
// behaviour is bound by the scene (button clicks, slider changes).
#include <string>

#include "platform/core/Math.h"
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

}  // namespace MenuWidgets
