#pragma once
// What every piece on the board shares, in either mode. It listens to a list of class-wide
// signals, judges itself where it stands and reports exactly one outcome, leaving the board
// right after a pocketed or displaced report; and it may sound its contacts.
//
// The variants are hooks: what a signal makes the piece do (a single-player piece is released and
// judged a few seconds later; a networked one is judged at the end of the strike), what a report
// carries and which event raises it (a piece code or the piece object), what becomes of a piece
// still in play (frozen, or left alone) and which contacts it hears (none, in networked play,
// where the body transforms play them).
//
// Not a component itself: the single-player pieces are plain components and the networked ones
// networked components, and each brings its own object through PieceObject().
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "shot/PieceJudge.h"

class App;
class GameObject;
struct Collision;

class PieceCore {
public:
    // One class-wide signal this piece answers. The template wires the list: the strikers, and
    // the strike's end in networked play, sit where a piece cannot name them. Each entry
    // subscribes `answer` in the piece's App.
    using StrikeSignal = std::function<Subscription(App&, std::function<void()> answer)>;
    std::vector<StrikeSignal> listensTo;

    struct ContactSound {
        std::string name;
        float volume;
    };

    virtual ~PieceCore() = default;

    // Judges the piece now and raises exactly one outcome; a piece no longer in play is
    // destroyed, heard or not.
    void CheckForFallenPieces();

    TiltRule Tilt() const { return tilt_; }

    // What a piece sounds like against a collider with this tag, the same in either mode: another
    // piece only while `piecesAudible` (the piece is moving after a strike), a cushion and a
    // pocket always, anything else never. Volumes are not clamped.
    static std::optional<ContactSound> BoardContactSound(const std::string& tag, Vec3 relativeVelocity,
                                                         bool piecesAudible);

protected:
    explicit PieceCore(TiltRule tilt) : tilt_(tilt) {}

    // The object this piece lives on, and so the App it belongs to.
    virtual GameObject& PieceObject() = 0;
    // What one of the listened-to signals makes this piece do.
    virtual void OnStrikeSignal() = 0;
    // Raises the outcome event of the concrete class with its own argument.
    virtual void Report(PieceOutcome outcome) = 0;
    // After an in-play report: the piece stays on the board, as it is unless the variant says.
    virtual void StayInPlay() {}
    // The sound of a contact that begins, if this piece makes one; silent unless the variant says.
    virtual std::optional<ContactSound> SoundOf(const Collision&) const { return std::nullopt; }

    // Subscribes every signal of `listensTo`; again after StopListening.
    void Listen();
    void StopListening() { subscriptions_.Clear(); }
    // Plays the contact's sound, if SoundOf names one.
    void HearContact(const Collision& collision);

private:
    TiltRule tilt_;
    SubscriptionSet subscriptions_;
};
