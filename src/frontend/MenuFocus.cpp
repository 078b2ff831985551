#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

#include "frontend/MenuWidgets.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace {

// Bright against the dark wood and the cream cards alike.
constexpr Color kRingColour{0.35f, 0.80f, 1.0f, 1};
// Screen pixels by which a control may overlap the focused one and still lie beyond it.
constexpr float kOverlap = 4;

Rect ScreenRectOf(const Selectable& s) {
    const RectTransform* r = s.gameObject().GetComponent<RectTransform>();
    return r ? r->ScreenRect() : Rect{};
}

Vec2 Centre(const Selectable& s) { return ScreenRectOf(s).center(); }

// A tap at the control's centre would reach it: it is shown, interactable and not covered.
bool Reachable(App& app, Selectable& s) {
    if (!s.IsInteractable() || !s.gameObject().GetComponent<RectTransform>()) return false;
    return EventSystem::Of(app).ReceiverAt(Centre(s)) == &s.gameObject();
}

void Bar(GameObject* ring, const char* name, Vec2 min, Vec2 max, Vec2 offsetMin, Vec2 offsetMax) {
    GameObject* bar = MenuWidgets::Node(ring, name);
    MenuWidgets::Anchor(bar, min, max, offsetMin, offsetMax);
    MenuWidgets::AddImage(bar, kRingColour, 2)->raycastTarget = false;
}

}  // namespace

void MenuFocus::Awake() { MakeRing(); }

GameObject* MenuFocus::MakeRing() {
    GameObject* ring = MenuWidgets::Node(&gameObject(), "FocusRing");
    const float w = kRingWidth;
    Bar(ring, "Top", {0, 1}, {1, 1}, {0, -w}, {0, 0});
    Bar(ring, "Bottom", {0, 0}, {1, 0}, {0, 0}, {0, w});
    Bar(ring, "Left", {0, 0}, {0, 1}, {0, 0}, {w, 0});
    Bar(ring, "Right", {1, 0}, {1, 1}, {-w, 0}, {0, 0});
    ring->SetActive(false);
    ring_ = ring;
    return ring;
}

std::vector<Selectable*> MenuFocus::Reachable() const {
    // In the order the screens were built, which is the order they are read in: card by card,
    // top to bottom.
    std::vector<Selectable*> out;
    for (Selectable* s : app().FindObjectsOfType<Selectable>())
        if ((dynamic_cast<Button*>(s) || dynamic_cast<InputField*>(s)) && ::Reachable(app(), *s)) out.push_back(s);
    return out;
}

void MenuFocus::MoveTowards(Vec2 direction) {
    Selectable* from = focused_.Get();
    if (!from) {
        Move(direction.x > 0 || direction.y < 0 ? 1 : -1);
        return;
    }
    // The nearest control wholly beyond the focused one that way, a sideways offset counting
    // double so that a row or a column is followed before a jump across the screen.
    const Rect here = ScreenRectOf(*from);
    Selectable* best = nullptr;
    float bestCost = 0;
    for (Selectable* s : Reachable()) {
        if (s == from) continue;
        const Rect r = ScreenRectOf(*s);
        float along;
        if (direction.x > 0) along = r.x - here.xMax();
        else if (direction.x < 0) along = here.x - r.xMax();
        else if (direction.y > 0) along = r.y - here.yMax();
        else along = here.y - r.yMax();
        if (along < -kOverlap) continue;
        const Vec2 d = r.center() - here.center();
        const float across = direction.x != 0 ? std::abs(d.y) : std::abs(d.x);
        const float cost = std::max(along, 0.0f) + 2 * across;
        if (!best || cost < bestCost) {
            best = s;
            bestCost = cost;
        }
    }
    if (best) Focus(best);
}

void MenuFocus::Move(int steps) {
    const std::vector<Selectable*> controls = Reachable();
    if (controls.empty()) {
        Focus(nullptr);
        return;
    }
    const auto at = std::find(controls.begin(), controls.end(), focused_.Get());
    const int n = static_cast<int>(controls.size());
    int index;
    if (at == controls.end()) {
        // The first step lands on the first control (or the last, going back).
        index = steps > 0 ? 0 : n - 1;
    } else {
        index = ((static_cast<int>(at - controls.begin()) + steps) % n + n) % n;
    }
    Focus(controls[static_cast<std::size_t>(index)]);
}

void MenuFocus::Focus(Selectable* control) {
    EventSystem& events = EventSystem::Of(app());
    if (InputField* typing = events.Focused(); typing && typing != control) typing->DeactivateInputField();
    focused_ = control;
    GameObject* ring = ring_.Get();
    if (!control) {
        if (ring) ring->SetActive(false);
        return;
    }
    // The ring went with a control that was destroyed while it wore it.
    if (!ring) ring = MakeRing();
    ring->transform().SetParent(&control->transform(), false);
    MenuWidgets::Anchor(ring, {0, 0}, {1, 1}, {-kRingMargin, -kRingMargin}, {kRingMargin, kRingMargin});
    ring->SetActive(true);
    if (auto* field = dynamic_cast<InputField*>(control)) field->ActivateInputField();
}

void MenuFocus::PressFocused() {
    if (auto* button = dynamic_cast<Button*>(focused_.Get())) button->Press();
}

void MenuFocus::Update() {
    Input& in = Input::Of(app());
    const int steps = in.TabPresses() - in.TabPresses(true);
    // Screen directions, y up.
    const Vec2 arrows{static_cast<float>(in.ArrowPresses(ArrowKey::Right) - in.ArrowPresses(ArrowKey::Left)),
                      static_cast<float>(in.ArrowPresses(ArrowKey::Up) - in.ArrowPresses(ArrowKey::Down))};
    // A focused control that went away (its panel closed) takes the ring with it.
    if (Selectable* f = focused_.Get(); f && !::Reachable(app(), *f)) Focus(nullptr);
    if (steps != 0) {
        Move(steps);
    } else if (arrows.x != 0 || arrows.y != 0) {
        // One direction a frame: across first when both come together.
        MoveTowards(arrows.x != 0 ? Vec2{arrows.x > 0 ? 1.0f : -1.0f, 0} : Vec2{0, arrows.y > 0 ? 1.0f : -1.0f});
    } else if (!fieldHadKeys_ && in.InputString().find('\n') != std::string::npos) {
        PressFocused();
    }
    fieldHadKeys_ = EventSystem::Of(app()).Focused() != nullptr;
}
