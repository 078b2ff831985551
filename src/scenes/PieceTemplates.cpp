#include "scenes/BodyTuning.h"
#include "scenes/PieceTemplates.h"

#include <memory>
#include <string>

#include "model/MatchModel.h"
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
#include "opponent/Opponent.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"

namespace {

using namespace BoardLayout;

constexpr float kBevel = 0.0019f;

struct PieceLook {
    Color tint;  // multiplies the painted top, whose turned grooves show as a subtle ring
    float specular;
    float roughness;
};

constexpr PieceLook kIvory{{0.96f, 0.92f, 0.82f, 1}, 0.45f, 0.35f};
constexpr PieceLook kEbony{{0.13f, 0.12f, 0.11f, 1}, 0.5f, 0.3f};
constexpr PieceLook kLacquer{{0.74f, 0.07f, 0.06f, 1}, 0.6f, 0.25f};

GameObject* Child(App& app, GameObject& parent, const char* name, const char* tag) {
    GameObject* o = app.CreateObject(name);
    o->tag = tag;
    o->transform().SetParent(&parent.transform(), false);
    return o;
}

// The collider and drawing of a piece, in a frame where the piece lies flat (axis along y).
void Body(App& app, GameObject& root, const char* colliderTag, const std::shared_ptr<const Mesh>& mesh,
          const PieceLook& look) {
    GameObject* body = Child(app, root, "Body", colliderTag);
    auto* c = body->AddComponent<CylinderCollider>();
    c->radius = kPieceRadius;
    c->height = kPieceHeight;
    c->material = BodyTuning::kPiece.material;
    auto* r = body->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->look.texture = PieceTemplates::kPieceTopTexture;
    r->look.color = look.tint;
    r->look.specular = look.specular;
    r->look.roughness = look.roughness;
}

// Either striker of a single-player match releases the pieces: the queen at their OnHitReda, the
// others at their OnHit.
std::vector<PieceCore::StrikeSignal> StrikeSignals(bool byHitReda) {
    if (byHitReda)
        return {[](App& app, std::function<void()> release) { return SinDiskMove::S(app).OnHitReda.Subscribe(release); },
                [](App& app, std::function<void()> release) { return Opponent::S(app).OnHitReda.Subscribe(release); }};
    return {[](App& app, std::function<void()> release) { return SinDiskMove::S(app).OnHit.Subscribe(release); },
            [](App& app, std::function<void()> release) { return Opponent::S(app).OnHit.Subscribe(release); }};
}

template <class PieceComponent>
GameObject* Piece(App& app, const char* name, const char* rootTag, const char* colliderTag, Vec3 euler,
                  const std::shared_ptr<const Mesh>& mesh, const PieceLook& look) {
    GameObject* root = app.CreateObject(name);
    root->tag = rootTag;
    root->transform().SetPosition({0, kPieceHeight * 0.5f, 0});
    root->transform().SetEulerAngles(euler);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = BodyTuning::kPiece.mass;
    rb->drag = BodyTuning::kPiece.drag;
    rb->angularDrag = BodyTuning::kPiece.angularDrag;
    rb->SetInitialKinematic(true);
    auto* piece = root->AddComponent<PieceComponent>();
    piece->piece = rb;
    piece->listensTo = StrikeSignals(PieceComponent::kTraits.releasedByHitReda);
    Body(app, *root, colliderTag, mesh, look);
    return root;
}

}  // namespace

void PieceTemplates::Register(App& app) {
    Templates& templates = app.TemplatesRegistry();
    TextureLibrary::Of(app).Register(kPieceTopTexture, [] { return BoardArt::PaintPieceTop(); });
    // One mesh for every piece of every kind, kept alive by the builders.
    auto mesh = std::make_shared<const Mesh>(MeshBuilder::BevelledCylinder(kPieceRadius, kPieceHeight, kBevel));
    templates.Register(kWhitePiece, [mesh](App& app) {
        return Piece<SinWhitePiece>(app, kWhitePiece, Tags::Pieces, Tags::Pieces, {}, mesh, kIvory);
    });
    templates.Register(kBlackPiece, [mesh](App& app) {
        return Piece<SinBlackPiece>(app, kBlackPiece, Tags::Black, Tags::Pieces, {}, mesh, kEbony);
    });
    templates.Register(kRedPiece, [mesh](App& app) {
        GameObject* queen = Piece<SinReda>(app, kRedPiece, Tags::Reda, Tags::Reda,
                                           {PieceJudge::kQueenUpright, 0, 0}, mesh, kLacquer);
        // Undo the root's pitch: the child's local y (the cylinder's axis) runs along the root's
        // local z, which a pitch of 270 turns straight up.
        queen->transform().Find("Body")->SetLocalEulerAngles({90, 0, 0});
        return queen;
    });
}
