#include "scenes/BoardBuilder.h"

#include "platform/core/App.h"
#include "platform/physics/Collider.h"
#include "scenes/BoardColliders.h"
#include "scenes/BoardVisuals.h"

GameObject* BoardBuilder::Build(App& app) {
    BoardDesc desc;
    if (const Status checked = BoardColliders::Check(desc); !checked)
        Log::Error("Board measurements: {}", checked.Error());
    GameObject* board = app.CreateObject("Board");
    for (BoardPart& part : BoardColliders::Parts(desc)) {
        GameObject* o = app.CreateObject(part.name);
        o->tag = part.tag;
        o->transform().SetParent(&board->transform(), false);
        o->transform().SetLocalPosition(part.position);
        o->transform().SetLocalRotation(part.rotation);
        auto* c = o->AddComponent<ShapeCollider>();
        c->shape = std::move(part.shape);
        c->material = part.material;
    }
    BoardVisuals::Dress(app, *board);
    return board;
}
