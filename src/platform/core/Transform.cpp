#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

Vec3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touched();
}

void Transform::SetRotation(Quat q) {
    localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).Normalized();
    Touched();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(Vec3 e) { SetLocalRotation(localRotation_ * Quat::Euler(e)); }

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::Trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    bool wasActive = owner_.ActiveInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    Touched();
    owner_.HierarchyActiveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_.name == part) {
                next = c;
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}
