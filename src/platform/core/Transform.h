#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
#include <string>
#include <vector>

#include "platform/core/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Touched(); }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Touched(); }
    void SetLocalScale(Vec3 s) { localScale_ = s; Touched(); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);

    // Degrees in [0, 360): roll about z first, then pitch about x, then yaw about y.
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
    void Rotate(Vec3 eulerDegrees);  // about the local axes

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().TransformPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().TransformPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

    // --- hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Keeps the world pose when `worldPositionStays`, as a re-parented striker must not jump.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A path of child names separated by '/', e.g. "Canvas/Panel_SafeArea/Panel_LoadingScreen".
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform; lets the physics glue tell a teleport from
    // its own write-back.
    unsigned long version() const { return version_; }

private:
    void Touched() { ++version_; }
    void DetachFromParent();

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long version_ = 0;

    friend class GameObject;
};
