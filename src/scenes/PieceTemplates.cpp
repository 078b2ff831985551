#include "scenes/PieceTemplates.h"

#include <memory>
#include <string>

#include "match/MatchModel.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardLayout.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"

namespace {

using namespace BoardLayout;

constexpr float kBevel = 0.0012f;
// The carved ring on a piece's face: its radius, its thickness, and how far it sinks into the
// face so only a sliver shows.
constexpr float kRingRadius = kPieceRadius * 0.62f;
constexpr float kRingThickness = 0.00045f;
constexpr float kRingSink = kRingThickness * 0.6f;

struct PieceLook {
    Color body;
    Color ring;
    float specular;
    float roughness;
};

// Ivory, ebony and lacquered red; the ring a shade off the body so it reads without shouting.
constexpr PieceLook kIvory{{0.93f, 0.88f, 0.76f, 1}, {0.80f, 0.73f, 0.59f, 1}, 0.45f, 0.35f};
constexpr PieceLook kEbony{{0.07f, 0.06f, 0.055f, 1}, {0.20f, 0.18f, 0.16f, 1}, 0.55f, 0.3f};
constexpr PieceLook kLacquer{{0.72f, 0.06f, 0.07f, 1}, {0.50f, 0.03f, 0.04f, 1}, 0.6f, 0.25f};

// Shared by every instance of a template: built once when the templates are registered.
struct PieceMeshes {
    std::shared_ptr<const Mesh> body;
    std::shared_ptr<const Mesh> ring;
};

PieceMeshes MakeMeshes() {
    return {std::make_shared<const Mesh>(MeshBuilder::BevelledCylinder(kPieceRadius, kPieceHeight, kBevel)),
            std::make_shared<const Mesh>(MeshBuilder::Torus(kRingRadius, kRingThickness, 360.0f, 48, 6))};
}

GameObject* Child(App& app, GameObject& parent, const char* name, const char* tag) {
    GameObject* o = app.CreateObject(name);
    o->tag = tag;
    o->transform().SetParent(&parent.transform(), false);
    return o;
}

void Draw(GameObject& o, std::shared_ptr<const Mesh> mesh, Color color, const PieceLook& look) {
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->look.color = color;
    r->look.specular = look.specular;
    r->look.roughness = look.roughness;
}

// The collider and drawing of a piece, in a frame where the piece lies flat (axis along y).
void Body(App& app, GameObject& root, const char* colliderTag, const PieceMeshes& meshes, const PieceLook& look) {
    GameObject* body = Child(app, root, "Body", colliderTag);
    auto* c = body->AddComponent<CylinderCollider>();
    c->radius = kPieceRadius;
    c->height = kPieceHeight;
    c->material = PieceTemplates::kPieceMaterial;
    Draw(*body, meshes.body, look.body, look);
    for (float side : {1.0f, -1.0f}) {
        GameObject* ring = Child(app, *body, "Ring", "Untagged");
        ring->transform().SetLocalPosition({0, side * (kPieceHeight * 0.5f - kRingSink), 0});
        Draw(*ring, meshes.ring, look.ring, look);
        ring->GetComponent<MeshRenderer>()->castShadows = false;
    }
}

template <class PieceComponent>
GameObject* Piece(App& app, const char* name, const char* rootTag, const char* colliderTag, Vec3 euler,
                  const PieceMeshes& meshes, const PieceLook& look) {
    GameObject* root = app.CreateObject(name);
    root->tag = rootTag;
    root->transform().SetPosition({0, kPieceHeight * 0.5f, 0});
    root->transform().SetEulerAngles(euler);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = PieceTemplates::kPieceMass;
    rb->drag = PieceTemplates::kPieceDrag;
    rb->angularDrag = PieceTemplates::kPieceAngularDrag;
    rb->SetInitialKinematic(true);
    root->AddComponent<PieceComponent>()->piece = rb;
    Body(app, *root, colliderTag, meshes, look);
    return root;
}

}  // namespace

void PieceTemplates::Register(Templates& templates) {
    const PieceMeshes meshes = MakeMeshes();
    templates.Register(kWhitePiece, [meshes](App& app) {
        return Piece<SinWhitePiece>(app, kWhitePiece, Tags::Pieces, Tags::Pieces, {}, meshes, kIvory);
    });
    templates.Register(kBlackPiece, [meshes](App& app) {
        return Piece<SinBlackPiece>(app, kBlackPiece, Tags::Black, Tags::Pieces, {}, meshes, kEbony);
    });
    templates.Register(kRedPiece, [meshes](App& app) {
        GameObject* queen = Piece<SinReda>(app, kRedPiece, Tags::Reda, Tags::Reda,
                                           {PieceJudge::kQueenUpright, 0, 0}, meshes, kLacquer);
        // Undo the root's pitch: the child's local y (the cylinder's axis) runs along the root's
        // local z, which a pitch of 270 turns straight up.
        queen->transform().Find("Body")->SetLocalEulerAngles({90, 0, 0});
        return queen;
    });
}
