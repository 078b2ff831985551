#pragma once
// The computer's striker in a single-player match. When the shot selection names a hit point and
// a hole, it slides along the computer's baseline to a spot beside the hit point, waits a second,
// steps sideways while it still sits on a piece, and strikes straight at the hit point with a
// fixed force, turned and scaled by the chosen strength's miss (none at full strength). At the
// strike it releases the pieces; afterwards it reports a fall into a hole and plays its contact
// sounds. Both difficulty levels play alike. The placing, the release and the contact sounds are
// every striker's (StrikerCore); what is its own is where and when it strikes.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/StrikerCore.h"

class GameObject;
class Rigidbody;
struct StrikeMiss;

class Opponent : public Component, public StrikerCore {
public:
    struct Statics {
        // At the strike, first: the queen is released.
        ClassEvent<Opponent> OnHitReda;
        // At the strike, second: the pieces are released.
        ClassEvent<Opponent> OnHit;
        // The struck striker fell into a hole.
        ClassEvent<Opponent> OnDiskFall;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    // Metres the striker moves along its own x per frame while it sits on a piece.
    static constexpr float kSideStep = 0.01f;
    // Beyond this |x| a hit point puts the striker at the end of its baseline, kBaselineEnd.
    static constexpr float kFarHitX = 0.27f;
    static constexpr float kBaselineEnd = 0.21f;

    // Newtons: every computer strike pushes this hard, for one physics step.
    float powerMultiplyer = 100.0f;
    float diskPlace = 0.06f;
    Vec3 pieceDirection{};
    // The striker touches a piece, before or after the strike: the strike waits until it clears.
    bool hitBlock = false;
    int exMoveDirection = 0;
    Handle<Rigidbody> diskRigidBody;

    void OnEnable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    // OnHitPos of Decide: place the striker and start ApplyForce; `distance` is not used.
    void SetUpDisk(Vec3 hitPos, int holeNo, float distance);
    Routine ApplyForce(Vec3 hitPos);
    void TriggerHit(Vec3 force);

    // Where on its baseline the striker goes for a hit point played into `holeNo`.
    float PlacementX(Vec3 hitPos, int holeNo) const { return PlacementX(hitPos, holeNo, diskPlace); }
    // The same for a striker kept `beside` metres from the hit point (the networked computer's).
    static float PlacementX(Vec3 hitPos, int holeNo, float beside);
    // +1 or -1: the striker steps away from the hole's side of the board.
    static float SideStepSign(int holeNo);
    // `magnitude` newtons from `from` towards `to`, the height difference included.
    static Vec3 ForceTowards(Vec3 from, Vec3 to, float magnitude);
    // The strike from `from` at `hitPos`: `magnitude` newtons, missed as the chosen strength
    // misses (drawing from its miss source).
    static Vec3 AimedForce(App& app, Vec3 from, Vec3 hitPos, float magnitude);
    // `force` turned about the vertical and scaled by `miss`.
    static Vec3 Missed(Vec3 force, const StrikeMiss& miss);

protected:
    Rigidbody* StrikerBody() override;
    void RaiseHitEvents() override;
    void OnStruckContact(const std::string& tag, const ContactSound& sound) override;

private:
    Subscription hitPosSubscription_;
};
