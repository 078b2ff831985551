#pragma once
// The parts of a human's hand assembly that both modes build the same way: the hand model with
// its animator, the striker's body, the aiming line and the controls canvas, and the wiring of
// the shot components between them. The single-player "Player" template and the networked
// "PlayerHand" and "NetDisk" templates differ only in which twin of each component they add, so
// the wiring is a template over a kit that names those twins (see PlayerTemplate.cpp and
// NetHandTemplate.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/PointerHandler.h"
#include "shot/ShowTrajectory.h"


namespace HandAssembly {

struct HandPart {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    Vec3 position;
    Vec3 euler;
};

struct Meshes {
    std::shared_ptr<const Mesh> striker;
    std::vector<HandPart> hand;
};

Meshes MakeMeshes();

GameObject* Child(App& app, GameObject& parent, const std::string& name);

struct HandModel {
    GameObject* pivot;
    GameObject* model;
    Animator* animator;
};

// The pivot at the striker's centre and the hand model under it; `decoratePivot` runs as soon as
// the pivot exists, before the hand is built under it.
HandModel BuildHandModel(App& app, GameObject& root, const Meshes& meshes,
                         const std::function<void(GameObject&)>& decoratePivot);

struct StrikerBody {
    GameObject* shape;
    MeshRenderer* look;
};

// The striker's frozen rigid body, its look and its collision shape, on `disk`.
StrikerBody BuildStrikerBody(App& app, GameObject& disk, const Meshes& meshes);

GameObject* BuildAimLine(App& app, GameObject& root);

struct Controls {
    Canvas* canvas;
    RectTransform* safeArea;
    PointerHandler* left;
    PointerHandler* striker;
    PointerHandler* right;
    Slider* powerBar;
    UiImage* fill;
    UiImage* handle;
    Text* timer;
};

Controls BuildControls(App& app, GameObject& root, float turnSeconds);

// The shot components of one assembly, as the kit names them.
template <class Kit>
struct Parts {
    typename Kit::Mover* mover;
    typename Kit::Rotation* rotation;
    typename Kit::Router* router;
    typename Kit::Meter* power;
    ShowTrajectory* trajectory;
    typename Kit::Setup* setup;
    HandModel hand;
    typename Kit::Motion* motion;
    GameObject* line;
    Controls controls;
};

// Adds the control handlers and binds them to the controls' pointer events.
template <class Kit>
void BindControls(const Controls& c, typename Kit::Router* router, typename Kit::Mover* mover) {
    using Left = typename Kit::Left;
    using State = typename Kit::State;
    using Right = typename Kit::Right;
    auto* left = c.left->gameObject().AddComponent<Left>();
    left->touchManeger = router;
    c.left->onPointerDown.AddListener(left, [](Left& l, const PointerEventData&) { Kit::PressLeft(l); });

    auto* state = c.striker->gameObject().AddComponent<State>();
    state->diskHandMove = mover;
    c.striker->onPointerDown.AddListener(state, [](State& s, const PointerEventData&) { s.Pressed(); });
    c.striker->onPointerUp.AddListener(state, [](State& s, const PointerEventData&) { s.Released(); });
    c.striker->onDrag.AddListener(state, [](State& s, const PointerEventData&) { s.Dragging(); });

    auto* rightClick = c.right->gameObject().AddComponent<Right>();
    rightClick->touchManeger = router;
    rightClick->handlerImage = c.handle;
    c.right->onPointerDown.AddListener(rightClick, [](Right& r, const PointerEventData&) { Kit::PressRight(r); });
    router->rightClick = rightClick;
}

// Builds the hand, the aiming line and the controls on `root` and wires the shot components
// between them. `addStriker` builds the striker between the hand and the line, where the
// assembly carries one (it returns its object, or nullptr when the striker comes later).
template <class Kit>
Parts<Kit> Build(App& app, GameObject& root, const Meshes& meshes, float turnSeconds,
                 const std::function<GameObject*()>& addStriker) {
    Parts<Kit> p{};
    p.mover = root.AddComponent<typename Kit::Mover>();
    p.rotation = root.AddComponent<typename Kit::Rotation>();
    p.router = root.AddComponent<typename Kit::Router>();
    p.power = root.AddComponent<typename Kit::Meter>();
    p.trajectory = root.AddComponent<ShowTrajectory>();
    p.trajectory->SetEnabled(false);
    p.setup = root.AddComponent<typename Kit::Setup>();

    p.hand = BuildHandModel(app, root, meshes, [](GameObject& pivot) { pivot.AddComponent<typename Kit::Pivot>(); });
    p.motion = p.hand.model->template AddComponent<typename Kit::Motion>();
    p.motion->intoHitting = p.hand.animator;
    GameObject* striker = addStriker ? addStriker() : nullptr;
    p.line = BuildAimLine(app, root);
    p.controls = BuildControls(app, root, turnSeconds);
    BindControls<Kit>(p.controls, p.router, p.mover);

    p.rotation->handPivot = p.hand.pivot;
    p.rotation->handObj = p.hand.model;
    p.rotation->intoHit = p.motion;
    p.rotation->joysticState = p.controls.striker->gameObject().template GetComponent<typename Kit::State>();

    p.router->rotate = p.rotation;
    p.router->idk = p.motion;
    p.router->power = p.power;

    p.power->powerBar = p.controls.powerBar;
    p.power->fill = p.controls.fill;
    p.power->anime = p.motion;
    p.power->hand = p.hand.pivot;
    p.power->lineRenderer = p.line;
    p.power->showDir = p.trajectory;

    p.trajectory->lineRenderer = p.line->template GetComponent<LineRenderer>();
    p.trajectory->handPivot = p.hand.pivot;
    if (striker) p.trajectory->disk = striker;

    p.setup->timerTxt = p.controls.timer;
    p.setup->panelSafeArea = p.controls.safeArea;
    p.setup->lineRenderer = p.line;
    p.setup->showDir = p.trajectory;
    return p;
}

}  // namespace HandAssembly
