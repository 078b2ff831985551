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
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "platform/net/NetworkIdentity.h"
#include "scenes/NetplayTemplates.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "shot/Reda.h"
#include "sync/DiskNetworkTransform.h"
#include "sync/PiecesNetworkTransform.h"
#include "sync/RedaNetworkTransform.h"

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

// What a networked piece adds around the shared body: its identity, first on the root, and the
// components after the body (its transform).
struct PieceExtras {
    std::function<void(GameObject& root)> first;
    std::function<void(GameObject& root)> last;
};

template <class PieceComponent>
GameObject* Piece(App& app, const std::string& name, const char* rootTag, const char* colliderTag, Vec3 position,
                  Vec3 euler, const std::shared_ptr<const Mesh>& mesh, const PieceLook& look,
                  std::vector<PieceCore::StrikeSignal> signals, const PieceExtras& extras = {}) {
    GameObject* root = app.CreateObject(name);
    root->tag = rootTag;
    if (extras.first) extras.first(*root);
    root->transform().SetPosition(position);
    root->transform().SetEulerAngles(euler);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = BodyTuning::kPiece.mass;
    rb->drag = BodyTuning::kPiece.drag;
    rb->angularDrag = BodyTuning::kPiece.angularDrag;
    rb->SetInitialKinematic(true);
    auto* piece = root->AddComponent<PieceComponent>();
    // The single-player piece freezes and releases its own body; a networked one leaves that to its
    // body transform.
    if constexpr (requires { piece->piece = rb; }) piece->piece = rb;
    piece->listensTo = std::move(signals);
    Body(app, *root, colliderTag, mesh, look);
    if (extras.last) extras.last(*root);
    return root;
}

// The queen's child turns the flat cylinder back so that it lies on the board: its local y (the
// cylinder's axis) runs along the root's local z, which a pitch of 270 turns straight up.
GameObject* LayQueenFlat(GameObject* queen) {
    queen->transform().Find("Body")->SetLocalEulerAngles({90, 0, 0});
    return queen;
}

// Where a template stands unless it has a spot of its own: the board's centre, resting on it.
constexpr Vec3 kBoardCentre{0, kPieceHeight * 0.5f, 0};

// The pieces' painted top, and the one mesh every piece of every kind shares, kept alive by the
// builders.
std::shared_ptr<const Mesh> RegisterLook(App& app) {
    TextureLibrary::Of(app).Register(PieceTemplates::kPieceTopTexture, [] { return BoardArt::PaintPieceTop(); });
    return std::make_shared<const Mesh>(MeshBuilder::BevelledCylinder(kPieceRadius, kPieceHeight, kBevel));
}

// --- networked pieces ---------------------------------------------------------------------------

// The host judges every piece at the networked striker's strike end: the queen at its own signal,
// which comes first, the others at the general one.
std::vector<PieceCore::StrikeSignal> StrikeEndSignals(bool queen) {
    if (queen)
        return {[](App& app, std::function<void()> judge) {
            return DiskNetworkTransform::S(app).EventHitEndOnReda.Subscribe(judge);
        }};
    return {[](App& app, std::function<void()> judge) { return DiskNetworkTransform::S(app).EventHitEnd.Subscribe(judge); }};
}

// The body transform starts sampling at the owner's strike and is reset at every turn's
// hand-over, by whichever referee runs the match.
template <class BodyTransform>
PieceExtras NetworkedExtras(const std::string& name) {
    return {[name](GameObject& root) { root.AddComponent<NetworkIdentity>()->templateName = name; },
            [](GameObject& root) {
                auto* sync = root.AddComponent<BodyTransform>();
                sync->listensTo = {[](App& app, std::function<void()> answer) { return DiskMove::S(app).OnHit.Subscribe(answer); }};
                sync->resetsOn = {
                    [](App& app, std::function<void()> answer) {
                        return Game2PManeger::S(app).EventAuthorityChange.Subscribe(answer);
                    },
                    [](App& app, std::function<void()> answer) {
                        return Game4Maneger::S(app).EventAuthorityChange.Subscribe(answer);
                    }};
            }};
}

}  // namespace

void PieceTemplates::Register(App& app) {
    Templates& templates = app.TemplatesRegistry();
    auto mesh = RegisterLook(app);
    templates.Register(kWhitePiece, [mesh](App& app) {
        return Piece<SinWhitePiece>(app, kWhitePiece, Tags::Pieces, Tags::Pieces, kBoardCentre, {}, mesh, kIvory,
                                    StrikeSignals(SinWhitePiece::kTraits.releasedByHitReda));
    });
    templates.Register(kBlackPiece, [mesh](App& app) {
        return Piece<SinBlackPiece>(app, kBlackPiece, Tags::Black, Tags::Pieces, kBoardCentre, {}, mesh, kEbony,
                                    StrikeSignals(SinBlackPiece::kTraits.releasedByHitReda));
    });
    templates.Register(kRedPiece, [mesh](App& app) {
        return LayQueenFlat(Piece<SinReda>(app, kRedPiece, Tags::Reda, Tags::Reda, kBoardCentre,
                                           {PieceJudge::kQueenUpright, 0, 0}, mesh, kLacquer,
                                           StrikeSignals(SinReda::kTraits.releasedByHitReda)));
    });
}

void PieceTemplates::RegisterNetworked(App& app) {
    Templates& templates = app.TemplatesRegistry();
    auto mesh = RegisterLook(app);
    const std::string queen = NetplayTemplates::PieceTemplate(0);
    templates.Register(queen, [mesh, queen](App& app) {
        return LayQueenFlat(Piece<Reda>(app, queen, Tags::Reda, Tags::Reda, kBoardCentre, {PieceJudge::kQueenUpright, 0, 0},
                                        mesh, kLacquer, StrikeEndSignals(true),
                                        NetworkedExtras<RedaNetworkTransform>(queen)));
    });
    // Each template stands at its own opening spot: the blacks take 1 to 9 and the whites 10 to 18
    // in the rings' order, as the board's markers count them.
    int black = 1, white = kFirstWhiteNumber;
    for (const Spot& spot : OpeningRings()) {
        const int number = spot.white ? white++ : black++;
        const std::string name = NetplayTemplates::PieceTemplate(number);
        const Vec3 position = spot.position;
        const bool isWhite = spot.white;
        templates.Register(name, [mesh, name, position, isWhite](App& app) {
            return Piece<Pieces>(app, name, isWhite ? Tags::Pieces : Tags::Black, Tags::Pieces, position, {}, mesh,
                                 isWhite ? kIvory : kEbony, StrikeEndSignals(false),
                                 NetworkedExtras<PiecesNetworkTransform>(name));
        });
    }
}
