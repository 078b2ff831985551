#include "scenes/BodyTuning.h"
#include "scenes/OpponentTemplate.h"

#include <memory>

#include "model/MatchModel.h"
#include "opponent/Decide.h"
#include "opponent/Opponent.h"
#include "shot/StrikerCollider.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/BoardArt.h"
#include "scenes/BoardLayout.h"

namespace {

using namespace BoardLayout;

constexpr float kBevel = 0.0021f;

GameObject* Child(App& app, GameObject& parent, const char* name, const char* tag) {
    GameObject* o = app.CreateObject(name);
    o->tag = tag;
    o->transform().SetParent(&parent.transform(), false);
    return o;
}

// The contact collider is sized for its struck scale: the computer striker shrinks it to a speck
// while placing and scales it back at the strike, so its unscaled radius is the striker's radius
// over that scale.
void ContactCollider(App& app, GameObject& striker) {
    GameObject* c = Child(app, striker, "DiskColider", Tags::Disk);
    c->transform().SetLocalPosition({StrikerCollider::kStrikingOffsetX, 0, 0});
    c->transform().SetLocalScale({StrikerCollider::kStrikingScale, 1, StrikerCollider::kStrikingScale});
    auto* cylinder = c->AddComponent<CylinderCollider>();
    cylinder->radius = StrikerCollider::ShapeRadius(kStrikerRadius);
    cylinder->height = kStrikerHeight;
    cylinder->material = BodyTuning::kStriker.material;
}

void Model(App& app, GameObject& striker, std::shared_ptr<const Mesh> mesh) {
    GameObject* m = Child(app, striker, "Model", "Untagged");
    auto* r = m->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    // The painted top is full colour: a white base leaves it as painted.
    r->look.texture = OpponentTemplate::kStrikerTopTexture;
    r->look.color = Color::White();
    r->look.specular = 0.6f;
    r->look.roughness = 0.25f;
}

GameObject* Build(App& app, const std::shared_ptr<const Mesh>& mesh) {
    GameObject* striker = app.CreateObject(OpponentTemplate::kOpponent);
    striker->transform().SetPosition({0, kStrikerHeight * 0.5f, kBaselineZ});
    auto* rb = striker->AddComponent<Rigidbody>();
    rb->mass = BodyTuning::kStriker.mass;
    rb->drag = BodyTuning::kStriker.drag;
    rb->angularDrag = BodyTuning::kStriker.angularDrag;
    rb->SetInitialKinematic(true);
    ContactCollider(app, *striker);
    Model(app, *striker, mesh);
    auto* opponent = striker->AddComponent<Opponent>();
    opponent->diskRigidBody = rb;
    opponent->diskColider = &striker->transform().Find("DiskColider")->gameObject();
    // The hit point is where the striker's centre stands when it touches the target on the line
    // from the hole: the two radii apart. Any less and the striker meets the piece off that line.
    striker->AddComponent<Decide>()->pieceRadius = kPieceRadius + kStrikerRadius;
    return striker;
}

}  // namespace

void OpponentTemplate::Register(App& app) {
    Templates& templates = app.TemplatesRegistry();
    TextureLibrary::Of(app).Register(kStrikerTopTexture, [] { return BoardArt::PaintStrikerTop(); });
    auto mesh = std::make_shared<const Mesh>(MeshBuilder::BevelledCylinder(kStrikerRadius, kStrikerHeight, kBevel));
    templates.Register(kOpponent, [mesh](App& app) { return Build(app, mesh); });
}
