#include "scenes/BoardBuilder.h"

#include "platform/core/App.h"
#include "platform/physics/BoardColliders.h"
#include "platform/physics/Collider.h"
#include "scenes/BoardLayout.h"
#include "scenes/BoardVisuals.h"

namespace {

BoardDesc Desc() {
    BoardDesc d;
    d.halfSize = BoardLayout::kHalfSize;
    d.holeCentre = BoardLayout::kHoleCentre;
    d.holeRadius = BoardLayout::kHoleRadius;
    d.cushionHeight = BoardLayout::kCushionHeight;
    return d;
}

GameObject* Part(App& app, GameObject* parent, const char* name, const char* tag, ShapeDesc shape,
                 PhysicsMaterial material, Vec3 position = {}, Quat rotation = {}) {
    GameObject* o = app.CreateObject(name);
    o->tag = tag;
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    auto* c = o->AddComponent<ShapeCollider>();
    c->shape = std::move(shape);
    c->material = material;
    return o;
}

}  // namespace

GameObject* BoardBuilder::Build(App& app) {
    BoardDesc desc = Desc();
    if (std::string why = BoardColliders::Check(desc); !why.empty()) Log::Error("Board measurements: {}", why);
    GameObject* board = app.CreateObject("Board");
    Part(app, board, "Surface", "Untagged", BoardColliders::SurfaceShape(desc), desc.surfaceMaterial);
    const char* cushionNames[] = {"Cushion_North", "Cushion_South", "Cushion_East", "Cushion_West"};
    auto cushions = BoardColliders::CushionShapes(desc);
    for (size_t i = 0; i < cushions.size(); ++i)
        Part(app, board, cushionNames[i], "Walls", cushions[i].shape, desc.cushionMaterial, cushions[i].position,
             cushions[i].rotation);
    auto holes = BoardColliders::HoleCentres(desc);
    for (size_t i = 0; i < holes.size(); ++i)
        Part(app, board, ("Hole_" + std::to_string(i)).c_str(), "Holes", BoardColliders::CatchShape(desc),
             desc.catchMaterial, holes[i]);
    BoardVisuals::Dress(app, *board);
    return board;
}
