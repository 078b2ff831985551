#include "scenes/HandAssembly.h"

#include <memory>
#include <string>
#include <vector>

#include "frontend/MenuStyle.h"
#include "frontend/MenuWidgets.h"
#include "frontend/TallLayout.h"
#include "model/MatchModel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "scenes/BodyTuning.h"
#include "scenes/BoardLayout.h"
#include "scenes/PlayerTemplate.h"
#include "shot/HandMotion.h"
#include "shot/HandTurn.h"
#include "shot/PowerCharge.h"
#include "shot/StrikerCollider.h"
#include "shot/TurnCountdown.h"

namespace HandAssembly {

using namespace BoardLayout;

namespace {

constexpr float kStrikerBevel = 0.0015f;
constexpr Color kSkin{0.86f, 0.66f, 0.52f, 1};
// The controls are strips of dark lacquer with a light label, so they read as controls without
// hiding the board behind them.
constexpr Color kControlFace{0.32f, 0.20f, 0.12f, 0.55f};
constexpr Color kControlLabel{0.98f, 0.92f, 0.80f, 0.9f};
constexpr Color kControlHint{0.98f, 0.92f, 0.80f, 0.55f};
constexpr float kControlCorner = 14.0f;
constexpr Color kBarBack{0, 0, 0, 0.35f};


std::shared_ptr<const Mesh> Share(Mesh m) { return std::make_shared<const Mesh>(std::move(m)); }

// Palm and forearm behind the striker, the index finger curled with its tip at the striker's
// back edge, the other fingers folded under, the thumb resting alongside.
std::vector<HandPart> HandParts() {
    auto finger = Share(MeshBuilder::Capsule(0.0075f, 0.030f, 16, 4));
    auto folded = Share(MeshBuilder::Capsule(0.0070f, 0.018f, 16, 4));
    return {
        {"Palm", Share(MeshBuilder::RoundedBox({0.070f, 0.024f, 0.078f}, 0.010f)), {0.022f, 0.022f, -0.058f}, {0, 0, 0}},
        {"Forearm", Share(MeshBuilder::Capsule(0.021f, 0.11f, 20, 5)), {0.030f, 0.030f, -0.160f}, {90, 0, 0}},
        {"IndexFinger", finger, {-0.030f, 0.010f, -0.028f}, {0, 0, 90}},
        {"MiddleFinger", folded, {-0.006f, 0.011f, -0.044f}, {0, 0, 90}},
        {"RingFinger", folded, {-0.004f, 0.011f, -0.060f}, {0, 0, 90}},
        {"LittleFinger", folded, {-0.002f, 0.012f, -0.075f}, {0, 0, 90}},
        {"Thumb", Share(MeshBuilder::Capsule(0.0080f, 0.026f, 16, 4)), {-0.014f, 0.024f, -0.012f}, {90, 35, 0}},
    };
}

}  // namespace

Meshes MakeMeshes() {
    return {Share(MeshBuilder::BevelledCylinder(kStrikerRadius, kStrikerHeight, kStrikerBevel)), HandParts()};
}

GameObject* Child(App& app, GameObject& parent, const std::string& name) {
    GameObject* o = app.CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    return o;
}

namespace {

MeshRenderer* Draw(GameObject& o, std::shared_ptr<const Mesh> mesh, Color color, float specular, float roughness) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->look.color = color;
    r->look.specular = specular;
    r->look.roughness = roughness;
    return r;
}

// The index finger cocks back while aiming and flicks forward at the strike.
void PoseOnMotion(Animator& animator, GameObject& indexFinger, Vec3 rest) {
    Handle<GameObject> finger(&indexFinger);
    animator.onStateEnter.AddListener([finger, rest](const std::string& state) {
        GameObject* f = finger.Get();
        if (!f) return;
        Vec3 offset{};
        if (state == "IntoHit") offset = {0.004f, 0.002f, -0.004f};
        if (state == "Hit") offset = {-0.002f, 0, 0.008f};
        f->transform().SetLocalPosition(rest + offset);
    });
}

Animator* HandAnimator(GameObject& hand) {
    auto* a = hand.AddComponent<Animator>();
    a->AddInteger(HandMotion::kParameter, HandMotion::kMoving);
    const char* states[] = {"Moving", "IntoHit", "Hit", "SetBack"};
    for (const char* s : states) a->AddState(s);
    for (int motion = HandMotion::kMoving; motion <= HandMotion::kSetBack; ++motion)
        a->AddTransition({"", states[motion], {{HandMotion::kParameter, AnimatorConditionMode::Equals, motion}}, -1});
    return a;
}


}  // namespace

HandModel BuildHandModel(App& app, GameObject& root, const Meshes& meshes,
                         const std::function<void(GameObject&)>& decoratePivot) {
    GameObject* pivot = Child(app, root, "HandPivot");
    pivot->transform().SetLocalPosition({0, kStrikerHeight * 0.5f, 0});
    pivot->transform().SetLocalScale(Vec3::One() * PlayerTemplate::kPivotScale);
    if (decoratePivot) decoratePivot(*pivot);
    GameObject* hand = Child(app, *pivot, "Hand");
    hand->transform().SetLocalPosition({HandTurn::kFarX, 0, 0});
    // Undo the pivot's scale so the parts are in metres.
    hand->transform().SetLocalScale(Vec3::One() / PlayerTemplate::kPivotScale);
    GameObject* index = nullptr;
    for (const HandPart& p : meshes.hand) {
        GameObject* part = Child(app, *hand, p.name);
        part->transform().SetLocalPosition(p.position);
        part->transform().SetLocalEulerAngles(p.euler);
        Draw(*part, p.mesh, kSkin, 0.15f, 0.7f);
        if (std::string(p.name) == "IndexFinger") index = part;
    }
    Animator* animator = HandAnimator(*hand);
    if (index) PoseOnMotion(*animator, *index, index->transform().localPosition());
    return {pivot, hand, animator};
}

StrikerBody BuildStrikerBody(App& app, GameObject& disk, const Meshes& meshes) {
    auto* rb = disk.AddComponent<Rigidbody>();
    rb->mass = BodyTuning::kStriker.mass;
    rb->drag = BodyTuning::kStriker.drag;
    rb->angularDrag = BodyTuning::kStriker.angularDrag;
    rb->SetInitialKinematic(true);

    GameObject* model = Child(app, disk, "Model");
    MeshRenderer* look = Draw(*model, meshes.striker, Color::White(), 0.6f, 0.25f);

    // Sized for its striking scale: the shape's own radius is the striker's over that scale, so
    // the placing scale leaves a speck at the centre and the striking scale the true striker.
    GameObject* shape = Child(app, disk, "diskColider");
    shape->tag = Tags::Disk;
    shape->transform().SetLocalPosition({StrikerCollider::kPlacingOffsetX, 0, 0});
    shape->transform().SetLocalScale({StrikerCollider::kPlacingScale, 1, StrikerCollider::kPlacingScale});
    auto* cylinder = shape->AddComponent<CylinderCollider>();
    cylinder->radius = StrikerCollider::ShapeRadius(kStrikerRadius);
    cylinder->height = kStrikerHeight;
    cylinder->material = BodyTuning::kStriker.material;
    return {shape, look};
}

GameObject* BuildAimLine(App& app, GameObject& root) {
    GameObject* line = Child(app, root, "AimLine");
    auto* r = line->AddComponent<LineRenderer>();
    // A warm gold that stands out on maple, on the white striker and on both piece colours; the
    // how-to-play film draws its line in the same colour.
    r->color = MenuStyle::kAimDot;
    r->width = 0.0035f;
    r->SetPositionCount(2);
    line->SetActive(false);
    return line;
}

namespace {

// --- the controls -------------------------------------------------------------------------------

// A rectangle spanning a fraction of its parent, in canvas units.
RectTransform* Panel(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
    GameObject* o = MenuWidgets::Node(&parent, name);
    MenuWidgets::Anchor(o, anchorMin, anchorMax);
    return RectTransform::On(*o);
}

// The controls' images are slightly rounded; only the controls themselves catch the finger.
UiImage* AddImage(GameObject& o, Color color, bool catchesFinger) {
    UiImage* image = MenuWidgets::AddImage(&o, color, 8);
    image->raycastTarget = catchesFinger;
    return image;
}


// A slider that only shows a value: the bars show the charge the router measures, never where the
// finger is on them.
Slider* DisplaySlider(GameObject& o, SliderDirection direction) {
    auto* slider = o.AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->direction = direction;
    slider->interactable = false;
    slider->disabledColor = Color::White();
    return slider;
}

UiImage* BarFill(Slider& slider) {
    RectTransform* fill = Panel(slider.gameObject(), "Fill", {0, 0}, {0, 1});
    slider.fillRect = fill;
    // A bar, not a knob: an empty handle keeps the default one from being drawn.
    slider.handleRect = Panel(slider.gameObject(), "Handle", {0, 0}, {0, 1});
    UiImage* image = AddImage(fill->gameObject(), PowerCharge::kGreen, false);
    image->cornerRadius = 0;  // rounded corners would leave a sliver of an empty bar showing
    return image;
}

UiImage* BarHandle(Slider& slider) {
    RectTransform* handle = Panel(slider.gameObject(), "Handle", {0, 0}, {1, 0});
    handle->sizeDelta = {0, 28};
    slider.handleRect = handle;
    return AddImage(handle->gameObject(), Color{1, 1, 1, 0.3f}, false);
}

// A label across the top of a control and a hint across its foot; neither catches the finger.
void Caption(GameObject& control, const std::string& title, const std::string& hint) {
    auto line = [&](const std::string& name, const std::string& text, Vec2 min, Vec2 max, float size, bool bold,
                    Color colour) {
        Text* t = MenuWidgets::Label(&control, name, text, size, colour, TextAnchor::MiddleCenter, bold);
        MenuWidgets::Anchor(&t->gameObject(), min, max);
    };
    line("Label", title, {0, 0.88f}, {1, 0.98f}, 20, true, kControlLabel);
    line("Hint", hint, {0, 0.02f}, {1, 0.12f}, 14, false, kControlHint);
}

UiImage* ControlFace(GameObject& o) {
    UiImage* face = AddImage(o, kControlFace, true);
    face->cornerRadius = kControlCorner;
    return face;
}

}  // namespace

Controls BuildControls(App& app, GameObject& root, float turnSeconds) {
    Controls c{};
    c.canvas = MenuWidgets::MakeCanvas(app, "Canvas", PlayerTemplate::kCanvasSortOrder, &root);
    GameObject* canvasObject = &c.canvas->gameObject();

    c.safeArea = Panel(*canvasObject, "Panel_SafeArea", {0, 0}, {TurnCountdown::kPanelRight, 1});
    GameObject& panel = c.safeArea->gameObject();

    GameObject& left = Panel(panel, "LeftControl", {0.02f, 0.12f}, {0.13f, 0.80f})->gameObject();
    ControlFace(left);
    Caption(left, "AIM", "drag up / down");
    c.left = left.AddComponent<PointerHandler>();

    GameObject& striker = Panel(panel, "StrikerControl", {0.17f, 0.12f}, {0.28f, 0.80f})->gameObject();
    ControlFace(striker);
    Caption(striker, "SLIDE", "drag up / down");
    c.striker = striker.AddComponent<PointerHandler>();

    // The charge stands beside the power control, clear of the board's rails.
    GameObject& bar = Panel(*canvasObject, "PowerBar", {0.83f, 0.12f}, {0.845f, 0.80f})->gameObject();
    AddImage(bar, kBarBack, false);
    c.powerBar = DisplaySlider(bar, SliderDirection::BottomToTop);
    c.fill = BarFill(*c.powerBar);

    c.timer = MenuWidgets::Label(&panel, "Timer", std::to_string(static_cast<int>(turnSeconds)), 48,
                                 Color::White(), TextAnchor::MiddleCenter, true);
    MenuWidgets::Anchor(&c.timer->gameObject(), {0.42f, 0.86f}, {0.58f, 0.98f});

    // As high as the left strips: the computer's name box sits above them all.
    GameObject& right = Panel(*canvasObject, "RightControl", {0.86f, 0.12f}, {0.94f, 0.80f})->gameObject();
    ControlFace(right);
    Caption(right, "POWER", "drag, let go");
    c.handle = BarHandle(*DisplaySlider(right, SliderDirection::BottomToTop));
    c.right = right.AddComponent<PointerHandler>();

    // A tall window has room under the board: the strips go there, clear of its pockets, and the
    // charge bar beside them; the countdown goes under the name boxes.
    auto* tall = canvasObject->AddComponent<TallLayout>();
    auto band = [](Vec2 min, Vec2 max) { return TallLayout::Pose{min, max, {0, 0}, {0, 0}}; };
    // A 4:3 window: the board's near edge spans nearly the whole width, so the strips stand
    // narrower, the left ones beside the board's far half, where its frame leaves room.
    tall->Add(left.GetComponent<RectTransform>(), band({0.02f, 0.03f}, {0.22f, 0.24f}), band({0.01f, 0.40f}, {0.075f, 0.75f}));
    tall->Add(striker.GetComponent<RectTransform>(), band({0.26f, 0.03f}, {0.46f, 0.24f}),
              band({0.085f, 0.40f}, {0.15f, 0.75f}));
    tall->Add(bar.GetComponent<RectTransform>(), band({0.785f, 0.03f}, {0.80f, 0.24f}));
    // Under the name boxes, not beside them.
    tall->Add(c.timer->gameObject().GetComponent<RectTransform>(), band({0.62f, 0.845f}, {0.81f, 0.905f}));
    tall->Add(right.GetComponent<RectTransform>(), band({0.82f, 0.03f}, {0.97f, 0.24f}), band({0.925f, 0.12f}, {0.99f, 0.80f}));
    return c;
}

}  // namespace HandAssembly
