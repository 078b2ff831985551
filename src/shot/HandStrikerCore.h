#pragma once
// The striker of a human's hand assembly, in either mode (see StrikerCore): the power bar's
// release strikes with the release's force times a multiplier, unless the frozen striker sits on
// a piece (shown red) or the turn has had its strike; the countdown running out refuses every
// later strike. Each twin raises its own events and adds its network conditions.
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/StrikerCore.h"

class App;
class MeshRenderer;
class Rigidbody;

class HandStrikerCore : public StrikerCore {
public:
    static constexpr float kDefaultMultiplier = 12.0f;

    Handle<Rigidbody> disk;
    // The striker's look, whose colour shows whether a strike is possible.
    Handle<MeshRenderer> diskMat;
    // False while the frozen striker touches a piece.
    bool hitPosibility = true;
    float poweMultiplies = kDefaultMultiplier;
    // Further strikes refused.
    bool hitBlock = false;

    // The release: strikes unless the striker overlaps a piece or the turn has had its strike.
    void LocalHit(App& app, Vec3 power);
    // The countdown ran out: no strike for the rest of the turn, unless there was one.
    void TimeEnds();

protected:
    virtual void ReportTimerEnd() = 0;

    Rigidbody* StrikerBody() override;
    // Frozen, placing shape, strike possible.
    void PrepareForPlacing() override;
    void SetColour(Color colour);
    // Contacts before the strike: a piece under the striker blocks the release until it clears.
    void TrackOverlap(const std::string& tag, bool touching);
};
