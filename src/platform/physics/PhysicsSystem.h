#pragma once
// Runs the App's physics world on the fixed step and joins it to game objects.
//
// Each step: (1) bodies are made, reshaped or removed for the colliders and rigidbodies that are
// enabled, and every transform moved by game code since the last step teleports its body;
// (2) the world steps; (3) dynamic bodies write their poses back to their transforms; (4) the
// contacts of the step are delivered to the components of both objects as collision enter / stay /
// exit, after the step, never from inside Bullet.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/physics/PhysicsWorld.h"

class App;
class Collider;
class GameObject;
class Rigidbody;

class PhysicsSystem {
public:
    // Steps at `app`'s onPhysicsStep; the App makes it on first use of Of(app).
    explicit PhysicsSystem(App& app);

    static PhysicsSystem& Of(App& app);

    PhysicsWorld& World() { return *world_; }

    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Collider* c);
    void Remove(Collider* c);

    // Makes bodies for everything registered so far and moves them to their transforms, without
    // stepping (a test can then query the world before the first step).
    void Sync();
    void Step(float dt);

private:
    // One body: a Rigidbody's, or a static collider's.
    struct Entry {
        std::uint64_t id;
        Handle<GameObject> object;
        bool isStatic = false;        // a collider with no rigidbody above it
        Handle<Rigidbody> rigidbody;  // empty for static colliders
        Handle<Collider> staticCollider;
        BodyHandle body;
        std::vector<Handle<Collider>> colliders;
        std::vector<float> shapeKey;  // what the current shape was built from
        Vec3 syncedPosition{};
        Quat syncedRotation{};
        bool removed = false;
        bool refused = false;  // the world refused the description last time
    };

    Rigidbody* OwningRigidbody(Collider& c) const;
    void RebuildColliderLists();
    void Drop(Entry& e);
    void Prepare(Entry& e);
    void ShapeKey(Entry& e, Vec3 bodyPos, Quat bodyRot, std::vector<float>& key) const;
    BodyDesc Describe(Entry& e) const;
    void WriteBack();
    void Deliver();
    void Purge();

    std::unique_ptr<PhysicsWorld> world_;
    std::map<std::uint64_t, Entry> entries_;
    std::vector<Handle<Collider>> colliders_;
    bool collidersDirty_ = true;
    std::vector<float> scratchKey_;
    std::uint64_t nextId_ = 1;
    Subscription stepHook_;
};
