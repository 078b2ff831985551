#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/App.h"

GameObject::GameObject(App& app, std::string n) : name(std::move(n)), app_(app), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->AttachTo(*this);
    components_.push_back(std::move(c));
    app_.RegisterComponent(raw);
    if (destroyRequested_) return;
    if (app_.Building()) {
        app_.QueueAwake(raw);
    } else if (ActiveInHierarchy()) {
        raw->RunAwake();
        raw->RunEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    HierarchyActiveChanged(was);
}

void GameObject::HierarchyActiveChanged(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now != wasActive) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    if (!activeSelf_ && nowActive) return;  // still held inactive by itself
    auto comps = components_;
    for (auto& c : comps) {
        if (!c->live()) continue;
        if (nowActive) {
            c->RunAwake();
            c->RunEnable();
        } else {
            c->RunDisable();
            app_.Routines().StopAll(*c);
        }
    }
    auto kids = transform_.children();
    for (Transform* child : kids) {
        if (child->gameObject().activeSelf_) child->gameObject().PropagateActive(nowActive);
    }
}

void GameObject::RemoveComponent(Component* c) {
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [&](const std::shared_ptr<Component>& p) { return p.get() == c; }),
                      components_.end());
}

void GameObject::TearDown() {
    if (tornDown_) return;
    destroyRequested_ = true;
    // Children go first: by the time a parent's OnDestroy runs, nothing below it is still live.
    auto kids = transform_.children();
    for (Transform* child : kids) child->gameObject().TearDown();
    auto comps = components_;
    for (auto& c : comps) c->RunDestroy();
    transform_.DetachFromParent();
    tornDown_ = true;
}
