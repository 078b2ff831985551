#pragma once
// What the three single-player pieces (white, black, queen) share: released at the strike
// signal, judged once a fixed time later, frozen again where they stand when still in play, and
// their own contact and placement sounds.
//
// The variants differ only in the data of PieceKindTraits and in which class-wide events they
// raise, so each is a thin class over this one rather than a copy of it.
#include <functional>
#include <vector>

#include "model/MatchModel.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/PieceJudge.h"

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

class SinPiece : public Component {
public:
    // The piece's body, set by its template.
    Handle<Rigidbody> piece;
    // Set from the strike signal on; while set, contacts with other pieces make a sound.
    bool hitWait = false;

    // The strike signals that release this piece, one per striker of the match (the human's and
    // the computer's). The template wires them: the strikers sit above the pieces, so a piece
    // cannot name them itself. Each entry subscribes `release` in the piece's App.
    using StrikeSignal = std::function<Subscription(App&, std::function<void()> release)>;
    std::vector<StrikeSignal> releasedBy;

    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;

    // Releases the piece at a strike and schedules its check. Despite the name it makes the body
    // dynamic (the strikers' events name it so).
    void SetKinematic();
    // Judges the piece now and raises exactly one outcome event.
    void CheckForFallenPieces();

    const PieceKindTraits& Traits() const { return traits_; }

protected:
    explicit SinPiece(const PieceKindTraits& traits) : traits_(traits) {}
    // The class-wide events of the concrete class, in this piece's App.
    virtual SinPieceEvents& Events() = 0;

private:
    void Report(PieceOutcome outcome);
    void Freeze();
    Rigidbody* Body();

    PieceKindTraits traits_;
    SubscriptionSet subscriptions_;
};
