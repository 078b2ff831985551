#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PhysicsSystem& PhysicsSystem::Of(App& app) { return app.Service<PhysicsSystem>(); }

PhysicsSystem::PhysicsSystem(App& app) {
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
    for (auto& [id, e] : entries_)
        if (!e.removed && e.rigidbody.Get() == rb) Drop(e);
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

void PhysicsSystem::Drop(Entry& e) {
    if (e.body) world_->DestroyBody(e.body);
    e.body = {};
    if (Rigidbody* rb = e.rigidbody.Get()) rb->body = {};
    e.removed = true;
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
    for (auto& [id, e] : entries_) {
        if (e.removed) continue;
        if (!e.isStatic) {
            // A rigidbody whose object went without a disable loses its body.
            if (!e.rigidbody) Drop(e);
            continue;
        }
        // A static collider is a body of its own, kept while the collider stays enabled.
        auto it = std::find(statics.begin(), statics.end(), e.staticCollider.Get());
        if (it == statics.end()) {
            Drop(e);
        } else {
            e.colliders.push_back(*it);
            statics.erase(it);
        }
    }
    for (Collider* c : statics) {
        Entry e;
        e.id = nextId_++;
        e.object = &c->gameObject();
        e.isStatic = true;
        e.staticCollider = c;
        e.colliders.push_back(c);
        entries_.emplace(e.id, std::move(e));
    }
}

void PhysicsSystem::ShapeKey(Entry& e, Vec3 bodyPos, Quat bodyRot, std::vector<float>& key) const {
    // What the shape is built from, cheap to compare every step: each collider's pose in the body's
    // frame, its scale and its own settings.
    Quat inverseRot = bodyRot.Inverse();
    key.clear();
    for (auto& h : e.colliders) {
        Collider* c = h.Get();
        if (!c) continue;
        Transform& ct = c->transform();
        Vec3 scale = ct.lossyScale();
        Vec3 position = inverseRot * (ct.TransformPoint(c->center) - bodyPos);
        Quat rotation = (inverseRot * ct.rotation()).Normalized();
        const float values[] = {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
                                scale.x, scale.y, scale.z, c->isTrigger ? 1.0f : 0.0f,
                                static_cast<float>(c->SizeVersion())};
        key.insert(key.end(), std::begin(values), std::end(values));
    }
}

BodyDesc PhysicsSystem::Describe(Entry& e) const {
    GameObject* bodyObject = e.object.Get();
    Vec3 bodyPos = bodyObject->transform().position();
    Quat bodyRot = bodyObject->transform().rotation();
    Quat inverseRot = bodyRot.Inverse();
    BodyDesc desc;
    std::vector<ShapeChild> children;
    for (auto& h : e.colliders) {
        Collider* c = h.Get();
        if (!c) continue;
        Transform& ct = c->transform();
        ShapeChild child;
        child.shape = c->Shape(ct.lossyScale());
        child.position = inverseRot * (ct.TransformPoint(c->center) - bodyPos);
        child.rotation = (inverseRot * ct.rotation()).Normalized();
        children.push_back(std::move(child));
    }
    // A single shape in the body's frame needs no compound; a compound child is flattened, since
    // the world takes compounds of boxes and cylinders only.
    const bool simple = children.size() == 1 && (children[0].position - Vec3{}).SqrLength() < 1e-14f &&
                        std::fabs(std::fabs(children[0].rotation.w) - 1.0f) < 1e-6f;
    if (simple) {
        desc.shape = children[0].shape;
    } else {
        std::vector<ShapeChild> flat;
        for (ShapeChild& c : children) {
            if (c.shape.kind != ShapeKind::Compound) {
                flat.push_back(std::move(c));
                continue;
            }
            for (ShapeChild& g : c.shape.children) {
                ShapeChild moved = g;
                moved.position = c.position + c.rotation * g.position;
                moved.rotation = (c.rotation * g.rotation).Normalized();
                flat.push_back(std::move(moved));
            }
        }
        desc.shape = ShapeDesc::Compound(std::move(flat));
    }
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
    Vec3 position = o->transform().position();
    Quat rotation = o->transform().rotation();
    std::vector<float>& key = scratchKey_;
    ShapeKey(e, position, rotation, key);
    if (!e.body) {
        // A refused description is not retried until something about it changes.
        if (e.refused && key == e.shapeKey) return;
        BodyDesc desc = Describe(e);
        // A mesh collider is always static, even under a rigidbody: Bullet has no dynamic meshes.
        if (desc.shape.kind == ShapeKind::Mesh) desc.mass = 0;
        e.body = world_->CreateBody(desc);
        e.shapeKey = key;
        e.refused = !e.body;
        e.syncedPosition = desc.position;
        e.syncedRotation = desc.rotation;
        if (Rigidbody* rb = e.rigidbody.Get()) rb->body = e.body;
        return;
    }
    if (key != e.shapeKey) {
        world_->SetShape(e.body, Describe(e).shape);
        e.shapeKey = key;
    }
    if (!(position == e.syncedPosition)) world_->SetPosition(e.body, position);
    if (!(rotation == e.syncedRotation)) world_->SetRotation(e.body, rotation);
    e.syncedPosition = position;
    e.syncedRotation = rotation;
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
