#pragma once
// The striker of a human's turn. Frozen while it is placed, with its collision shape shrunk to a
// speck so that only a piece right under its centre blocks it (red: a release does not strike);
// released and grown to its true size at the strike, pushed by the force of the release, and
// from then on heard against walls, pieces and holes. Shared by the striker of either mode; each
// twin raises its own events and adds its network conditions.
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

class App;
class GameObject;

class StrikerCore {
public:
    static constexpr float kDefaultMultiplier = 12.0f;
    static constexpr float kPlaceVolume = 0.5f;

    Handle<Rigidbody> disk;
    // The child object carrying the striker's collision shape.
    Handle<GameObject> diskColider;
    // The striker's look, whose colour shows whether a strike is possible.
    Handle<MeshRenderer> diskMat;
    // False while the frozen striker touches a piece.
    bool hitPosibility = true;
    float poweMultiplies = kDefaultMultiplier;
    // The turn's strike (or its expiry) has happened.
    bool alreadyHit = false;
    // Further strikes refused.
    bool hitBlock = false;

    virtual ~StrikerCore() = default;

    // The release: strikes unless the striker overlaps a piece or the turn has had its strike.
    void LocalHit(App& app, Vec3 power);
    // The countdown ran out: no strike for the rest of the turn, unless there was one.
    void TimeEnds();

    struct ContactSound {
        std::string name;
        float volume;
    };
    // What the struck striker sounds like against a collider with this tag, if anything.
    static std::optional<ContactSound> StruckSound(const std::string& tag, Vec3 relativeVelocity);

protected:
    // Strike events, raised after the striker is released and before it is pushed.
    virtual void RaiseHitEvents() = 0;
    virtual void ReportTimerEnd() = 0;

    // Frozen, placing shape, strike possible.
    void PrepareForPlacing();
    void SetColour(Color colour);
    // Contacts before the strike: a piece under the striker blocks the release until it clears.
    void TrackOverlap(const std::string& tag, bool touching);

private:
    void ShapeCollider(float scale, float offsetX);
};
