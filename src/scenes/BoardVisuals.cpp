#include "scenes/BoardVisuals.h"

#include <memory>

#include "platform/core/App.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardLayout.h"

namespace {

using namespace BoardLayout;

MeshRenderer* Visual(App& app, GameObject& parent, const char* name, Mesh mesh, SurfaceLook look) {
    GameObject* o = app.CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<const Mesh>(std::move(mesh));
    r->look = std::move(look);
    return r;
}

}  // namespace

int BoardVisuals::BoardTopTextureSize(int screenHeight) {
    return screenHeight <= 1300 ? 1024 : 2048;
}

int BoardVisuals::FrameTextureSize(int screenHeight) { return screenHeight <= 720 ? 512 : 1024; }

void BoardVisuals::Dress(App& app, GameObject& board) {
    SurfaceLook top;
    top.texture = kBoardTopTexture;
    top.specular = 0.35f;
    top.roughness = 0.35f;
    auto* surface = Visual(app, board, "BoardTop",
                           MeshBuilder::CornerHoledSquare(kHalfSize, kHoleCentre, kHoleRadius, kHalfSize), top);
    surface->castShadows = false;

    SurfaceLook frame;
    frame.texture = kFrameTexture;
    frame.color = Color::White();  // the painted wood is full colour
    frame.specular = 0.5f;
    frame.roughness = 0.3f;
    Visual(app, board, "Frame",
           MeshBuilder::Frame(kHalfSize, kHalfSize + kFrameWidth, -0.03f, kCushionHeight), frame);

    // Inside each hole, a dark throat down to the catch so a pocket reads as a hole.
    SurfaceLook throat;
    throat.color = {0.03f, 0.025f, 0.02f, 1};
    throat.specular = 0.0f;
    for (int i = 0; i < 4; ++i) {
        float x = (i == 2 || i == 3) ? kHoleCentre : -kHoleCentre;
        float z = (i == 0 || i == 3) ? kHoleCentre : -kHoleCentre;
        auto* t = Visual(app, board, "HoleThroat",
                         MeshBuilder::TubeSegment(kHoleRadius, -0.09f, 0.0f, 0.0f, 360.0f, true), throat);
        t->transform().SetLocalPosition({x, 0, z});
        t->castShadows = false;
        auto* floor = Visual(app, board, "HoleFloor", MeshBuilder::Disc(kHoleRadius), throat);
        floor->transform().SetLocalPosition({x, -0.09f, z});
        floor->castShadows = false;
    }
}
