#pragma once
// The candidate contacts of one box or cylinder against one HoledPlaneShape, and the choice
// among them (see SurfaceContactAlgorithm).
//
// Points on the shape's outline are sampled: a cylinder's two rim circles (with each circle's
// exact lowest point), a box's corners. Those pressing down into the solid are surface candidates,
// and so are the points where an outline edge crosses the border of the solid region: where a
// piece half over a hole really rests, on the hole's lip. Those pressing sideways into a hole's
// wall are wall candidates.
#include <array>

#include <LinearMath/btTransform.h>

class btBoxShape;
class btCylinderShape;
class HoledPlaneShape;

class SurfaceCandidates {
public:
    struct Candidate {
        btVector3 world;   // the point of the convex shape
        btVector3 normal;  // out of the solid, world space
        btScalar depth;    // signed distance out of the solid
        btScalar u, v;     // plane-local x, z
    };

    // `centre` and `reach` bound the shape: when the disc they make lies wholly on the solid
    // region, away from every border, no point needs testing against the holes.
    SurfaceCandidates(const HoledPlaneShape& plane, const btTransform& frame, btScalar threshold,
                      const btVector3& centre, btScalar reach);

    void AddCylinder(const btCylinderShape& cylinder, const btTransform& t);
    void AddBox(const btBoxShape& box, const btTransform& t);

    // Up to four candidates to keep: the deepest wall point, if any, then the surface points
    // spanning the widest support polygon (the deepest, the farthest from it, the one making the
    // largest triangle, the one farthest outside that triangle), so that a flat piece always
    // stands on a polygon around its centre of mass. Returns how many were chosen.
    int Choose(std::array<int, 4>& out) const;

    // The shape's bounds lie wholly on the solid region, away from every border.
    bool AllSolid() const { return allSolid_; }
    int Count() const { return count_; }
    const Candidate& operator[](int i) const { return items_[i]; }

private:
    void Point(const btVector3& p);
    void Edge(const btVector3& a, const btVector3& b);
    void Keep(const btVector3& world, const btVector3& normal, btScalar depth, const btVector3& local);
    int ChooseSupport(std::array<int, 4>& out, int chosen) const;

    const HoledPlaneShape& plane_;
    const btTransform& frame_;
    btVector3 up_;
    btScalar threshold_;
    bool allSolid_ = false;
    std::array<Candidate, 64> items_;  // only the first count_ are set
    int count_ = 0;
};
