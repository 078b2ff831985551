#pragma once
// Value types of the physics layer: body handles, shape and body descriptions, force modes and
// contact events. Every quantity is in world units (metres, seconds, kilograms); the world converts
// to Bullet's own internal scale behind the API, so nothing here ever carries a Bullet unit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

// Names one body of one PhysicsWorld. The generation makes a handle to a destroyed body stale
// rather than dangling: a later body in the same slot has another generation, so the world rejects
// the old handle. Generation 0 never names a body, so a default handle is empty.
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const BodyHandle&) const = default;
    // Orders handles for deterministic pair keys and event order.
    constexpr std::uint64_t Key() const { return (std::uint64_t{index} << 32) | generation; }
};

enum class ShapeKind : std::uint8_t { Box, Cylinder, Mesh, Compound, HoledPlane };

struct ShapeChild;

// A holed plane is solid this far below its surface (metres); its holes have walls that deep.
inline constexpr float kHoledPlaneDepth = 0.01f;

// A round hole in a HoledPlane, in the plane's local x/z.
struct PlaneHole {
    Vec2 centre;
    float radius = 0.0f;
};

// A collision shape in the body's local frame. Build one with the named constructors.
// Cylinders stand along local y (a carrom piece lying flat needs no rotation). A mesh and a holed
// plane are static only: Bullet has no dynamic triangle meshes worth having, and the board never
// moves.
//
// A holed plane is the plane y = 0 of its body, solid within +-halfExtents (x, z) and down to
// kHoledPlaneDepth, with round shafts for holes. Boxes and cylinders (alone or in compounds) meet
// it with contacts computed exactly from their outline, so a flat piece lies still on it and tips
// into a hole only once its centre of mass has passed the chord it rests on. It is what the board
// is made of; prefer it to a mesh for anything flat that pieces rest on: a piece lying across
// two triangles of a mesh rocks, and one sliding over a mesh bumps on the triangles' edges.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
    float radius = 0.5f;                 // Cylinder
    float halfHeight = 0.5f;             // Cylinder, along local y
    std::vector<Vec3> vertices;          // Mesh
    std::vector<std::uint32_t> indices;  // Mesh, three per triangle
    std::vector<ShapeChild> children;    // Compound: boxes, cylinders, holed planes (static)
    Vec2 planeHalfExtents{0.5f, 0.5f};   // HoledPlane
    std::vector<PlaneHole> holes;        // HoledPlane

    static ShapeDesc Box(Vec3 halfExtents);
    static ShapeDesc Cylinder(float radius, float halfHeight);
    static ShapeDesc Mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    static ShapeDesc Compound(std::vector<ShapeChild> children);
    static ShapeDesc HoledPlane(Vec2 halfExtents, std::vector<PlaneHole> holes);
};

struct ShapeChild {
    ShapeDesc shape;
    Vec3 position{};
    Quat rotation{};
};

// Axes a body may not move or turn about (world axes), as bit flags.
enum Freeze : std::uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
};

// Friction and restitution combine by product when two bodies meet (Bullet's rule, not an
// average), so a board at friction 1 leaves each piece its own coefficient.
struct PhysicsMaterial {
    float friction = 0.5f;
    float restitution = 0.0f;
    // Rolling and spinning resistance are lengths (metres): the angular impulse a contact can
    // take is this length times the normal impulse.
    float rollingFriction = 0.0f;
    float spinningFriction = 0.0f;
};

struct BodyDesc {
    ShapeDesc shape;
    float mass = 0.0f;       // 0: static, never moves
    bool kinematic = false;  // moved only by SetPosition/SetRotation; pushes dynamic bodies
    bool trigger = false;    // reports contacts, exerts no force
    PhysicsMaterial material;
    float linearDamping = 0.0f;   // fraction of velocity lost per second
    float angularDamping = 0.05f;
    std::uint8_t freeze = FreezeNone;
    Vec3 position{};
    Quat rotation{};
    std::string tag;
    std::uint64_t userValue = 0;  // opaque to the world; the caller's way back to its object
};

enum class ForceMode : std::uint8_t {
    Force,           // newtons, spread over the next Step: velocity changes by F * dt / m
    Acceleration,    // m/s^2 over the next Step, whatever the mass
    Impulse,         // newton-seconds, now: velocity changes by J / m
    VelocityChange,  // m/s, now
};

enum class ContactPhase : std::uint8_t { Begin, Stay, End };

// One pair of bodies touching, per Step. `a` is the body with the lower handle key. The copies of
// tag and user value let a report about a body destroyed since still name what it was.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Begin;
    BodyHandle a, b;
    std::string tagA, tagB;
    std::uint64_t userA = 0, userB = 0;
    // Velocity of a minus velocity of b, measured before the solver acted on the contact in its
    // first sub-step of this Step (so a Begin carries the approach speed, not the rebound).
    Vec3 relativeVelocity{};
    Vec3 point{};   // a contact point in world space
    Vec3 normal{};  // unit, pointing from b towards a
};
