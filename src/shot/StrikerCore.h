#pragma once
// What every striker shares, the human's in either mode and the computer's: frozen while it is
// placed, with its collision shape shrunk to a speck so that only a piece right under its centre
// touches it; released at the strike, its shape grown to its true size and pushed for one physics
// step; and from then on heard against walls, pieces and holes.
//
// The variants are hooks: which events the strike raises, and what else a struck contact does
// (a fall report, a volume relayed to the other phones). Not a component itself, so that either
// kind of component can stand on it; each brings its own body through StrikerBody().
#include <optional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class App;
class GameObject;
class Rigidbody;
struct Collision;

class StrikerCore {
public:
    static constexpr float kPlaceVolume = 0.5f;

    // The child object carrying the striker's collision shape.
    Handle<GameObject> diskColider;
    // The turn's strike has been made (for the human's striker: or its countdown ran out).
    bool alreadyHit = false;

    virtual ~StrikerCore() = default;

    struct ContactSound {
        std::string name;
        float volume;
    };
    // What the struck striker sounds like against a collider with this tag, if anything.
    static std::optional<ContactSound> StruckSound(const std::string& tag, Vec3 relativeVelocity);

protected:
    // The striker's rigid body, if it has one.
    virtual Rigidbody* StrikerBody() = 0;
    // Strike events, raised after the striker is released and before it is pushed.
    virtual void RaiseHitEvents() = 0;
    // A struck contact that sounds, just before its sound plays.
    virtual void OnStruckContact(const std::string& /*tag*/, const ContactSound& /*sound*/) {}

    // Frozen, placing shape, no strike yet.
    virtual void PrepareForPlacing();
    void PlayPlaceSound(App& app);
    // The strike: released, grown to its true size and pushed by `force` (not an impulse: it
    // acts over the next physics step).
    void Release(Vec3 force);
    // A contact that begins: after the strike it sounds by the other collider's tag.
    void SoundStruckContact(App& app, const Collision& collision);

private:
    void ShapeCollider(float scale, float offsetX);
};
