#pragma once
// Procedural meshes from a few measurements. Every builder returns a closed or open surface whose
// triangles face outwards (or inwards where a name says so), with unit normals and UVs; sizes are in
// world units (metres) and the result is centred as each builder says.
#include <vector>

#include "platform/render/Mesh.h"

namespace MeshBuilder {

// Axis-aligned box centred at the origin; each face maps the whole 0..1 UV square.
Mesh Box(Vec3 size);

// Upright cylinder on the y axis, centred, with both rim edges rounded by `bevel` (a quarter circle
// in `bevelSteps` steps) so that it catches light like turned wood. UVs are a planar projection
// from above over the disc's diameter, so a disc texture lands on the cap and its outer band
// colours the rims and the side.
Mesh BevelledCylinder(float radius, float height, float bevel, int segments = 32, int bevelSteps = 3);

// A flat disc in the x-z plane facing +y, UVs planar over its diameter.
Mesh Disc(float radius, int segments = 48);

// A square of half size `halfSize` in the y = 0 plane facing up, with a round hole of `holeRadius`
// centred at (+-holeOffset, +-holeOffset) in each corner. UVs map the square
// [-uvHalfSize, uvHalfSize]^2 onto 0..1 (u along +x, v along +z). Needs holeOffset + holeRadius <
// halfSize.
Mesh CornerHoledSquare(float halfSize, float holeOffset, float holeRadius, float uvHalfSize, int holeSegments = 48);

// A square frame: the ring between `innerHalf` and `outerHalf` from y = bottom to y = top, with its
// top, inner and outer walls (no underside), mitred at the corners. `bevel` rounds both top edges
// (a quarter circle of that radius). UVs are planar from above over [-outerHalf, outerHalf]^2 on
// every face, so a texture with transparent circles cuts round notches into the top and inner
// walls alike.
Mesh Frame(float innerHalf, float outerHalf, float bottom, float top, float bevel = 0.0f, int bevelSteps = 4);

// A section of a cylinder wall on the y axis from y0 to y1, between two angles in the x-z plane
// (degrees, measured from +x towards +z). `inward` makes the wall face the axis (a pocket's inside).
// UVs: u along the arc (0..1), v from y0 to y1.
Mesh TubeSegment(float radius, float y0, float y1, float angle0Degrees, float angle1Degrees, bool inward,
                 int segments = 48);

// A torus (or the part of one swept by `sweepDegrees`) lying in the x-z plane around the y axis.
Mesh Torus(float majorRadius, float minorRadius, float sweepDegrees = 360.0f, int majorSegments = 48,
           int minorSegments = 16);

// A capsule on the y axis, centred: a cylinder of `length` capped by two hemispheres of `radius`.
Mesh Capsule(float radius, float length, int segments = 24, int capRings = 6);

// A box centred at the origin whose edges and corners are rounded by `radius`.
Mesh RoundedBox(Vec3 size, float radius, int roundSteps = 4);

}  // namespace MeshBuilder
