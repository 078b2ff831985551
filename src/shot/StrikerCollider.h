#pragma once
// The striker's contact collider, a child object whose x-z scale sets its size. While the striker
// is being placed it is shrunk to a speck at the striker's centre, so that only a piece right under
// the centre blocks a strike; at the strike it grows to the striker's true size. Shared by the
// human's and the computer's strikers and by the templates that build them.
class GameObject;

namespace StrikerCollider {

inline constexpr float kPlacingScale = 0.002f;
inline constexpr float kPlacingOffsetX = 0.000048f;
inline constexpr float kStrikingScale = 0.0182f;
inline constexpr float kStrikingOffsetX = 0.000398f;

// The collider shape's own radius, so that at kStrikingScale it is `strikerRadius`.
constexpr float ShapeRadius(float strikerRadius) { return strikerRadius / kStrikingScale; }

// Sets the collider object's x-z scale and local x, keeping its y scale and local y and z.
void Resize(GameObject& collider, float scale, float offsetX);
inline void Placing(GameObject& collider) { Resize(collider, kPlacingScale, kPlacingOffsetX); }
inline void Striking(GameObject& collider) { Resize(collider, kStrikingScale, kStrikingOffsetX); }

}  // namespace StrikerCollider
