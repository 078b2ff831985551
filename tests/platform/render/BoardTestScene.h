#pragma once
// A complete board drawn from plain data, as the match will show it: the painted top with its holes,
// the frame, the opening rings of pieces with the queen, the striker on the near baseline and an
// aiming line. Shared by the visual test and the frame-rate benchmark.
#include <vector>

#include "platform/render/CameraMath.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "scenes/BoardArt.h"
#include "scenes/BoardLayout.h"

class BoardTestScene {
public:
    static constexpr Color kLineColor{0.35f, 0.95f, 1.0f, 1.0f};
    static constexpr float kFieldOfView = 46.0f;
    static constexpr float kLineY = 0.0015f;

    struct Piece {
        Vec3 position;  // centre of the piece's body
        enum Kind { kWhite, kBlack, kQueen } kind;
    };

    bool Load(Renderer& r) {
        using namespace BoardLayout;
        top = r.AddMesh(MeshBuilder::CornerHoledSquare(kHalfSize, kHoleCentre, kHoleRadius, kHalfSize));
        frame = r.AddMesh(MeshBuilder::Frame(kHalfSize, kHalfSize + kFrameWidth, -0.04f, kCushionHeight, 0.006f));
        throat = r.AddMesh(MeshBuilder::TubeSegment(kHoleRadius, -0.09f, 0.0f, 0, 360, true));
        floor = r.AddMesh(MeshBuilder::Disc(kHoleRadius));
        piece = r.AddMesh(MeshBuilder::BevelledCylinder(kPieceRadius, kPieceHeight, 0.0019f));
        striker = r.AddMesh(MeshBuilder::BevelledCylinder(kStrikerRadius, kStrikerHeight, 0.0021f));
        topTexture = r.AddTexture(BoardArt::PaintBoardTop());
        frameTexture = r.AddTexture(BoardArt::PaintFrame());
        pieceTexture = r.AddTexture(BoardArt::PaintPieceTop());
        strikerTexture = r.AddTexture(BoardArt::PaintStrikerTop());
        return top && frame && piece && striker && topTexture && frameTexture && pieceTexture && strikerTexture;
    }

    // The match's opening layout: the queen in the centre, the rings around her.
    static std::vector<Piece> Pieces() {
        using namespace BoardLayout;
        std::vector<Piece> out{{{0, kPieceHeight * 0.5f, 0}, Piece::kQueen}};
        for (const Spot& spot : OpeningRings())
            out.push_back({spot.position, spot.white ? Piece::kWhite : Piece::kBlack});
        return out;
    }

    static Vec3 StrikerPosition() {
        return {0.03f, BoardLayout::kStrikerHeight * 0.5f, -BoardLayout::kBaselineZ};
    }
    static Vec3 LineEnd() { return {-0.16f, kLineY, 0.02f}; }

    // Above and behind the near baseline, looking 60 degrees down at the board.
    static Mat4 CameraWorld() {
        Quat q = Quat::Euler(60.0f, 0.0f, 0.0f);
        Vec3 target{0, 0, -0.02f};
        return Mat4::Trs(target - q * Vec3::Forward() * 1.22f, q, Vec3::One());
    }

    RenderFrame Frame() const {
        using namespace BoardLayout;
        RenderFrame f;
        f.camera.world = CameraWorld();
        f.camera.fieldOfView = kFieldOfView;
        f.clearColor = {0.17f, 0.14f, 0.12f};
        Material wood;
        wood.texture = topTexture;
        wood.roughness = 0.32f;
        wood.specular = 0.35f;
        f.items.push_back({top, Mat4::Identity(), wood, false});
        Material frameWood;
        frameWood.texture = frameTexture;
        frameWood.roughness = 0.45f;
        frameWood.specular = 0.3f;
        f.items.push_back({frame, Mat4::Identity(), frameWood, true});
        Material throatLook;
        throatLook.baseColor = {0.03f, 0.025f, 0.02f};
        throatLook.specular = 0;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                Vec3 h{sx * kHoleCentre, 0, sz * kHoleCentre};
                f.items.push_back({throat, Mat4::Translation(h), throatLook, false});
                f.items.push_back({floor, Mat4::Translation(h + Vec3{0, -0.09f, 0}), throatLook, false});
            }
        for (const Piece& p : Pieces()) {
            Material m;
            m.texture = pieceTexture;
            m.roughness = 0.35f;
            m.specular = 0.45f;
            m.baseColor = p.kind == Piece::kWhite   ? Color{0.96f, 0.92f, 0.82f}
                          : p.kind == Piece::kBlack ? Color{0.13f, 0.12f, 0.11f}
                                                    : Color{0.74f, 0.07f, 0.06f};
            f.items.push_back({piece, Mat4::Translation(p.position), m, true});
        }
        Material strikerLook;
        strikerLook.texture = strikerTexture;
        strikerLook.roughness = 0.25f;
        strikerLook.specular = 0.6f;
        f.items.push_back({striker, Mat4::Translation(StrikerPosition()), strikerLook, true});
        Vec3 s = StrikerPosition();
        f.lines.push_back({{{s.x, kLineY, s.z}, LineEnd()}, kLineColor, 0.004f});
        return f;
    }

    MeshHandle top, frame, throat, floor, piece, striker;
    TextureHandle topTexture, frameTexture, pieceTexture, strikerTexture;
};
