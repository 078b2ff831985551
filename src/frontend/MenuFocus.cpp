#include "frontend/MenuFocus.h"

#include <algorithm>
#include <cmath>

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
// Screen pixels within which two controls count as one row.
constexpr float kRowTolerance = 12;

Vec2 Centre(const Selectable& s) {
    const RectTransform* r = s.gameObject().GetComponent<RectTransform>();
    if (!r) return {};
    const Rect rect = r->ScreenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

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
    std::vector<Selectable*> out;
    for (Button* b : app().FindObjectsOfType<Button>())
        if (::Reachable(app(), *b)) out.push_back(b);
    for (InputField* f : app().FindObjectsOfType<InputField>())
        if (::Reachable(app(), *f)) out.push_back(f);
    // Reading order on a screen whose y grows upwards: the highest row first, then left to right.
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        const Vec2 ca = Centre(*a), cb = Centre(*b);
        if (std::abs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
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
    const int steps = in.TabPresses() - in.TabPresses(true) + in.ArrowPresses(ArrowKey::Right) +
                      in.ArrowPresses(ArrowKey::Down) - in.ArrowPresses(ArrowKey::Left) -
                      in.ArrowPresses(ArrowKey::Up);
    // A focused control that went away (its panel closed) takes the ring with it.
    if (Selectable* f = focused_.Get(); f && !::Reachable(app(), *f)) Focus(nullptr);
    if (steps != 0) {
        Move(steps);
    } else if (!fieldHadKeys_ && in.InputString().find('\n') != std::string::npos) {
        PressFocused();
    }
    fieldHadKeys_ = EventSystem::Of(app()).Focused() != nullptr;
}
