#include "shot/PieceCore.h"

#include "model/MatchModel.h"
#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"

namespace {

// Relative speeds (m/s) at which a contact sounds at full volume.
constexpr float kPieceContactFullSpeed = 10.0f;
constexpr float kWallContactFullSpeed = 5.0f;

}  // namespace

void PieceCore::Listen() {
    App& app = PieceObject().app();
    for (const StrikeSignal& signal : listensTo) subscriptions_ += signal(app, [this] { OnStrikeSignal(); });
}

void PieceCore::CheckForFallenPieces() {
    GameObject& piece = PieceObject();
    const PieceOutcome outcome = PieceJudge::Judge(piece.transform(), tilt_);
    Report(outcome);
    if (outcome == PieceOutcome::InPlay) {
        StayInPlay();
        return;
    }
    piece.app().Destroy(&piece);
}

std::optional<PieceCore::ContactSound> PieceCore::BoardContactSound(const std::string& tag, Vec3 relativeVelocity,
                                                                    bool piecesAudible) {
    const float speed = relativeVelocity.Length();
    if (tag == Tags::Pieces) {
        if (!piecesAudible) return std::nullopt;
        return ContactSound{"PiecePiece", speed / kPieceContactFullSpeed};
    }
    if (tag == Tags::Walls) return ContactSound{"DiskWall", speed / kWallContactFullSpeed};
    if (tag == Tags::Holes) return ContactSound{"PieceFall", 1.0f};
    return std::nullopt;
}

void PieceCore::HearContact(const Collision& collision) {
    if (auto sound = SoundOf(collision)) PlaySound(PieceObject().app(), sound->name, sound->volume);
}
