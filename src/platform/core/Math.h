#pragma once
// Small value types for positions, directions and rotations. World units are metres, y is up,
// angles crossing this API are degrees unless a name says radians.
//
// Euler convention: a rotation is roll about z first, then pitch about x, then yaw about y
// (q = yaw * pitch * roll), so yaw is the outermost angle. Angles read back lie in [0, 360).
#include <algorithm>
#include <cmath>

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 Xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

// An RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Roll about z, then pitch about x, then yaw about y.
    static Quat Euler(float pitchX, float yawY, float rollZ) {
        return AngleAxis(yawY, Vec3::Up()) * AngleAxis(pitchX, Vec3::Right()) *
               AngleAxis(rollZ, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = Cross(q, v) * 2.0f;
        return v + t * w + Cross(q, t);
    }
    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Quat{};
    }
    Quat Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-12f ? Quat{x / n, y / n, z / n, w / n} : Quat{};
    }
    // Euler angles (x pitch, y yaw, z roll) in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    constexpr bool operator==(const Quat&) const = default;
};

// Wraps an angle in degrees into [0, 360).
inline float WrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Signed difference b - a folded into (-180, 180].
inline float DeltaAngle(float a, float b) {
    float d = WrapDegrees(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

inline Vec3 Quat::EulerAngles() const {
    // Rotation matrix of q = Ry * Rx * Rz: m12 = -sin(pitch).
    float m12 = 2.0f * (y * z - w * x);
    float m02 = 2.0f * (x * z + w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    // atan2 keeps precision near +-90 degrees, where asin does not.
    float pitch = std::atan2(-m12, std::sqrt(m02 * m02 + m22 * m22));
    float yaw, roll;
    if (std::fabs(m12) < 0.99999f) {
        float m10 = 2.0f * (x * y + w * z);
        float m11 = 1.0f - 2.0f * (x * x + z * z);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: fold everything into yaw.
        float m00 = 1.0f - 2.0f * (y * y + z * z);
        float m20 = 2.0f * (x * z - w * y);
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

// Column-major 4x4 matrix (m[col][row]) as OpenGL expects it.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t) {
        Mat4 r;
        r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
        return r;
    }
    static Mat4 Scaling(Vec3 s) {
        Mat4 r;
        r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
        return r;
    }
    static Mat4 Rotation(Quat q) {
        Mat4 r;
        Vec3 c0 = q * Vec3{1, 0, 0}, c1 = q * Vec3{0, 1, 0}, c2 = q * Vec3{0, 0, 1};
        r.m[0][0] = c0.x; r.m[0][1] = c0.y; r.m[0][2] = c0.z;
        r.m[1][0] = c1.x; r.m[1][1] = c1.y; r.m[1][2] = c1.z;
        r.m[2][0] = c2.x; r.m[2][1] = c2.y; r.m[2][2] = c2.z;
        return r;
    }
    static Mat4 Trs(Vec3 t, Quat q, Vec3 s) { return Translation(t) * Rotation(q) * Scaling(s); }
    // Right-handed view looking along +z of the camera transform (a camera looks down its forward axis).
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
        Mat4 r;
        float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
        r.m[0][0] = f / aspect;
        r.m[1][1] = f;
        r.m[2][2] = (zFar + zNear) / (zNear - zFar);
        r.m[2][3] = -1.0f;
        r.m[3][2] = 2.0f * zFar * zNear / (zNear - zFar);
        r.m[3][3] = 0.0f;
        return r;
    }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k][rr] * o.m[c][k];
                r.m[c][rr] = s;
            }
        return r;
    }
    Vec4 operator*(Vec4 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    Vec3 TransformPoint(Vec3 p) const { return (*this * Vec4(p, 1.0f)).Xyz(); }
    Vec3 TransformDirection(Vec3 d) const { return (*this * Vec4(d, 0.0f)).Xyz(); }
    // Inverse of a rigid transform with positive scale (what object transforms are).
    Mat4 InverseAffine() const;
    const float* Data() const { return &m[0][0]; }
};

inline Mat4 Mat4::InverseAffine() const {
    // Invert the upper 3x3 by cofactors, then the translation.
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    r.m[0][0] = A * inv; r.m[1][0] = -(b * i - c * h) * inv; r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv; r.m[1][2] = -(a * h - b * g) * inv; r.m[2][2] = (a * e - b * d) * inv;
    Vec3 t{m[3][0], m[3][1], m[3][2]};
    Vec3 nt = -(Vec3{r.m[0][0] * t.x + r.m[1][0] * t.y + r.m[2][0] * t.z,
                     r.m[0][1] * t.x + r.m[1][1] * t.y + r.m[2][1] * t.z,
                     r.m[0][2] * t.x + r.m[1][2] * t.y + r.m[2][2] * t.z});
    r.m[3][0] = nt.x; r.m[3][1] = nt.y; r.m[3][2] = nt.z;
    return r;
}

// An axis-aligned box in world space (renderer bounds, visibility tests).
struct Bounds {
    Vec3 min{0, 0, 0}, max{0, 0, 0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane through `point` with unit `normal`.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;  // signed distance of the origin along -normal, as in n.p + d = 0
    Plane() = default;
    Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Dot(normal, point)) {}
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        float vd = Dot(ray.direction, normal);
        float nd = -Dot(ray.origin, normal) - distance;
        if (std::fabs(vd) < 1e-9f) {
            enter = 0;
            return false;
        }
        enter = nd / vd;
        return enter > 0;
    }
};
