#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PhysicsSystem& PhysicsSystem::Get() { return App::Current().Service<PhysicsSystem>(); }

PhysicsSystem::PhysicsSystem() {
    App& app = App::Current();
    std::shared_ptr<spdlog::logger> log(&app.Logger(), [](spdlog::logger*) {});
    world_ = std::make_unique<PhysicsWorld>(log);
    stepHook_ = app.onPhysicsStep.Subscribe([this](float dt) { Step(dt); });
}

void PhysicsSystem::Add(Rigidbody* rb) {
    for (auto& [id, e] : entries_)
        if (!e.removed && e.rigidbody.Get() == rb) return;
    Entry e;
    e.id = nextId_++;
    e.object = &rb->gameObject();
    e.rigidbody = rb;
    entries_.emplace(e.id, std::move(e));
    collidersDirty_ = true;
}

void PhysicsSystem::Remove(Rigidbody* rb) {
    for (auto& [id, e] : entries_) {
        if (e.removed || e.rigidbody.Get() != rb) continue;
        if (e.body) world_->DestroyBody(e.body);
        e.body = {};
        rb->body = {};
        e.removed = true;
    }
    collidersDirty_ = true;
}

void PhysicsSystem::Add(Collider* c) {
    colliders_.push_back(c);
    collidersDirty_ = true;
}

void PhysicsSystem::Remove(Collider* c) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [c](const Handle<Collider>& h) { return !h || h.Get() == c; }),
                     colliders_.end());
    collidersDirty_ = true;
}

Rigidbody* PhysicsSystem::OwningRigidbody(Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void PhysicsSystem::RebuildColliderLists() {
    collidersDirty_ = false;
    for (auto& [id, e] : entries_) e.colliders.clear();
    std::vector<Collider*> statics;
    for (auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Rigidbody* rb = OwningRigidbody(*c);
        if (!rb) {
            statics.push_back(c);
            continue;
        }
        for (auto& [id, e] : entries_)
            if (!e.removed && e.rigidbody.Get() == rb) e.colliders.push_back(c);
    }
    // Static colliders are bodies of their own; drop those whose collider has gone.
    for (auto& [id, e] : entries_) {
        if (e.removed || e.rigidbody.Weak().expired() == false) continue;
        Collider* c = e.staticCollider.Get();
        auto it = std::find(statics.begin(), statics.end(), c);
        if (!c || it == statics.end()) {
            if (e.body) world_->DestroyBody(e.body);
            e.body = {};
            e.removed = true;
        } else {
            e.colliders.push_back(c);
            statics.erase(it);
        }
    }
    for (Collider* c : statics) {
        Entry e;
        e.id = nextId_++;
        e.object = &c->gameObject();
        e.staticCollider = c;
        e.colliders.push_back(c);
        entries_.emplace(e.id, std::move(e));
    }
    // Rigidbodies whose object was destroyed without a disable (should not happen) lose their body.
    for (auto& [id, e] : entries_) {
        if (e.removed || e.staticCollider.Weak().expired() == false) continue;
        if (!e.rigidbody) {
            if (e.body) world_->DestroyBody(e.body);
            e.body = {};
            e.removed = true;
        }
    }
}

BodyDesc PhysicsSystem::Describe(Entry& e, std::vector<float>& key) const {
    GameObject* bodyObject = e.object.Get();
    Vec3 bodyPos = bodyObject->transform().position();
    Quat bodyRot = bodyObject->transform().rotation();
    Quat inverseRot = bodyRot.Inverse();
    BodyDesc desc;
    std::vector<ShapeChild> children;
    key.clear();
    for (auto& h : e.colliders) {
        Collider* c = h.Get();
        if (!c) continue;
        Transform& ct = c->transform();
        Vec3 scale = ct.lossyScale();
        ShapeChild child;
        child.shape = c->Shape(scale);
        child.position = inverseRot * (ct.TransformPoint(c->center) - bodyPos);
        child.rotation = (inverseRot * ct.rotation()).Normalized();
        const float values[] = {child.position.x, child.position.y, child.position.z, child.rotation.x,
                                child.rotation.y, child.rotation.z, child.rotation.w, scale.x, scale.y, scale.z,
                                c->isTrigger ? 1.0f : 0.0f};
        key.insert(key.end(), std::begin(values), std::end(values));
        key.push_back(static_cast<float>(reinterpret_cast<std::uintptr_t>(c) & 0xffffff));
        children.push_back(std::move(child));
    }
    const bool simple = children.size() == 1 && children[0].shape.kind != ShapeKind::Compound &&
                        (children[0].position - Vec3{}).SqrLength() < 1e-14f &&
                        std::fabs(std::fabs(children[0].rotation.w) - 1.0f) < 1e-6f;
    desc.shape = simple ? children[0].shape : ShapeDesc::Compound(std::move(children));
    Collider* first = e.colliders.empty() ? nullptr : e.colliders.front().Get();
    if (first) {
        desc.material = first->material;
        desc.trigger = first->isTrigger;
        desc.tag = first->gameObject().tag;
    }
    if (Rigidbody* rb = e.rigidbody.Get()) {
        desc.mass = rb->mass;
        desc.kinematic = rb->isKinematic();
        desc.linearDamping = rb->drag;
        desc.angularDamping = rb->angularDrag;
        desc.freeze = rb->constraints;
    }
    desc.position = bodyPos;
    desc.rotation = bodyRot;
    desc.userValue = e.id;
    return desc;
}

void PhysicsSystem::Prepare(Entry& e) {
    GameObject* o = e.object.Get();
    if (!o || e.colliders.empty()) return;
    std::vector<float> key;
    BodyDesc desc = Describe(e, key);
    if (!e.body) {
        // A mesh collider is always static, even under a rigidbody: Bullet has no dynamic meshes.
        if (desc.shape.kind == ShapeKind::Mesh) desc.mass = 0;
        e.body = world_->CreateBody(desc);
        e.shapeKey = key;
        e.syncedPosition = desc.position;
        e.syncedRotation = desc.rotation;
        if (Rigidbody* rb = e.rigidbody.Get()) rb->body = e.body;
        return;
    }
    if (key != e.shapeKey) {
        world_->SetShape(e.body, desc.shape);
        e.shapeKey = std::move(key);
    }
    if (!(desc.position == e.syncedPosition)) world_->SetPosition(e.body, desc.position);
    if (!(desc.rotation == e.syncedRotation)) world_->SetRotation(e.body, desc.rotation);
    e.syncedPosition = desc.position;
    e.syncedRotation = desc.rotation;
}

void PhysicsSystem::Sync() {
    if (collidersDirty_) RebuildColliderLists();
    for (auto& [id, e] : entries_)
        if (!e.removed) Prepare(e);
}

void PhysicsSystem::WriteBack() {
    for (auto& [id, e] : entries_) {
        Rigidbody* rb = e.rigidbody.Get();
        GameObject* o = e.object.Get();
        if (e.removed || !rb || !o || !e.body || rb->isKinematic() || world_->IsSleeping(e.body)) continue;
        Transform& t = o->transform();
        t.SetPositionAndRotation(world_->Position(e.body), world_->Rotation(e.body));
        // Remember what the transform reads back, so that only a move by game code teleports.
        e.syncedPosition = t.position();
        e.syncedRotation = t.rotation();
    }
}

void PhysicsSystem::Deliver() {
    // Copy: a handler may create or destroy bodies, which does not touch this step's list.
    std::vector<ContactEvent> events = world_->Contacts();
    for (const ContactEvent& ev : events) {
        auto ia = entries_.find(ev.userA);
        auto ib = entries_.find(ev.userB);
        GameObject* a = ia != entries_.end() ? ia->second.object.Get() : nullptr;
        GameObject* b = ib != entries_.end() ? ib->second.object.Get() : nullptr;
        auto send = [&](GameObject* self, GameObject* other, const std::string& otherTag, Vec3 rel) {
            if (!self || self->Destroyed()) return;
            Collision c{other, otherTag, rel, ev.point};
            auto comps = self->Components();
            for (auto& comp : comps) {
                if (!comp->isActiveAndEnabled()) continue;
                switch (ev.phase) {
                    case ContactPhase::Begin: comp->OnCollisionEnter(c); break;
                    case ContactPhase::Stay: comp->OnCollisionStay(c); break;
                    case ContactPhase::End: comp->OnCollisionExit(c); break;
                }
            }
        };
        send(a, b, ev.tagB, ev.relativeVelocity);
        send(b, a, ev.tagA, -ev.relativeVelocity);
    }
}

void PhysicsSystem::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.removed) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsSystem::Step(float dt) {
    Sync();
    world_->Step(dt);
    WriteBack();
    Deliver();
    // Removed entries stay one step so that End events can still name their objects.
    Purge();
}
