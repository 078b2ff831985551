#pragma once
// The single-player layer over PieceCore, shared by the white, black and queen pieces: a strike
// signal releases the piece and schedules its check a fixed time later, a clean check freezes it
// again where it stands, and its contacts and its placement on the board make their sounds.
//
// The variants differ only in the data of PieceKindTraits and in which class-wide events they
// raise, so each is a thin class over this one rather than a copy of it.
#include "model/MatchModel.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/PieceCore.h"

class Rigidbody;
struct SinPieceEvents;

struct PieceKindTraits {
    PieceKind code;
    // Game seconds from the strike signal to the check. The queen reports last, after every
    // other piece, so that a piece pocketed with it in the same strike can cover it.
    float checkDelay;
    TiltRule tilt;
    // Whether a clean check ends the contact sounds with other pieces until the next strike.
    bool clearsHitWait;
    // The queen is released by the strikers' OnHitReda, the other pieces by their OnHit.
    bool releasedByHitReda;
};

class SinPiece : public Component, public PieceCore {
public:
    // The piece's body, set by its template.
    Handle<Rigidbody> piece;
    // Set from the strike signal on; while set, contacts with other pieces make a sound.
    bool hitWait = false;

    void OnEnable() override;
    void OnDisable() override { StopListening(); }
    void OnCollisionEnter(const Collision& collision) override { HearContact(collision); }

    // Releases the piece at a strike and schedules its check. Despite the name it makes the body
    // dynamic (the strikers' events name it so).
    void SetKinematic();

    const PieceKindTraits& Traits() const { return traits_; }

protected:
    explicit SinPiece(const PieceKindTraits& traits) : PieceCore(traits.tilt), traits_(traits) {}
    // The class-wide events of the concrete class, in this piece's App.
    virtual SinPieceEvents& Events() = 0;

    GameObject& PieceObject() override { return gameObject(); }
    void OnStrikeSignal() override { SetKinematic(); }
    void Report(PieceOutcome outcome) override;
    void StayInPlay() override;
    std::optional<ContactSound> SoundOf(const Collision& collision) const override;

private:
    Rigidbody* Body();

    PieceKindTraits traits_;
};
