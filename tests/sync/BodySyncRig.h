#pragma once
// A host and one client over loopback with a striker and a piece spawned for the client, built as
// the match templates build them: a kinematic body on a floor, its transform first on the root
// after the identity, and the strike signal wired in by the template. The test's strike signal
// stands in for the networked striker's hit.
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "model/MatchModel.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetRig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "sync/DiskNetworkTransform.h"
#include "sync/PiecesNetworkTransform.h"

namespace bodysync {

// Per App, like every class-wide event.
struct StrikeButton {
    ClassEvent<StrikeButton> onHit;
    void Press() const { onHit.Raise(); }
};

inline SyncSignal TestStrike() {
    return [](App& app, std::function<void()> answer) {
        return app.Statics<StrikeButton>().onHit.Subscribe([answer] { answer(); });
    };
}

inline GameObject* Body(App& app, const char* name, const char* tag, Vec3 at) {
    GameObject* o = app.CreateObject(name);
    o->AddComponent<NetworkIdentity>();
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetInitialKinematic(true);
    rb->drag = 0.8f;
    GameObject* shape = app.CreateObject(std::string(name) + "Collider");
    shape->tag = tag;
    shape->transform().SetParent(&o->transform(), false);
    auto* c = shape->AddComponent<CylinderCollider>();
    c->radius = 0.02f;
    c->height = 0.01f;
    c->center = {0, 0.005f, 0};
    c->material.friction = 0;  // only the drag slows it, so a push carries it well across
    return o;
}

inline void Floor(App& app) {
    PhysicsSystem::Of(app);
    GameObject* f = app.CreateObject("Floor");
    f->transform().SetPosition({0, -0.05f, 0});
    auto* box = f->AddComponent<BoxCollider>();
    box->size = {2, 0.1f, 2};
    box->material.friction = 0;
}

inline void RegisterBodies(nettest::Peer& p) {
    App& a = p.app();
    a.TemplatesRegistry().Register("Striker", [](App& app) {
        GameObject* o = Body(app, "Striker", Tags::Disk, {0, 0, -0.25f});
        o->AddComponent<DiskNetworkTransform>()->listensTo = {TestStrike()};
        return o;
    });
    a.TemplatesRegistry().Register("Piece", [](App& app) {
        GameObject* o = Body(app, "Piece", Tags::Pieces, {0.2f, 0, 0.2f});
        o->AddComponent<PiecesNetworkTransform>()->listensTo = {TestStrike()};
        return o;
    });
    p.client().RegisterTemplate("Striker");
    p.client().RegisterTemplate("Piece");
    Floor(a);
}

struct Match {
    nettest::Rig rig;
    nettest::Peer& host = rig.Host();
    nettest::Peer& client = rig.Join();
    int hitEnds = 0, falls = 0;
    std::vector<Subscription> subs;

    Match() {
        RegisterBodies(host);
        RegisterBodies(client);
        auto& s = DiskNetworkTransform::S(host.app());
        subs.push_back(s.EventHitEnd.Subscribe([this] { ++hitEnds; }));
        subs.push_back(s.DiskFall.Subscribe([this] { ++falls; }));
    }
    // Spawned on the host, owned by the client, arrived there.
    template <class C>
    std::pair<C*, C*> Spawn(const char* templ, std::optional<Vec3> at = {}) {
        GameObject* o = host.server().Instantiate(templ);
        if (at) o->transform().SetPosition(*at);
        EXPECT_TRUE(host.server().Spawn(o, host.server().Connection(1)));
        C* onHost = o->GetComponent<C>();
        GameObject* there = nullptr;
        EXPECT_TRUE(rig.Until([&] {
            there = client.client().FindObject(onHost->netId());
            return there && there->template GetComponent<C>()->isOwned();
        }));
        return {onHost, there ? there->template GetComponent<C>() : nullptr};
    }
    // The body comes to rest on the client, where its physics put it.
    static void Halt(Component* c) {
        auto* rb = c->gameObject().GetComponent<Rigidbody>();
        rb->SetVelocity({});
        rb->SetKinematic(true);
    }
    // The client's player strikes: the template's signal fires there, and its physics moves `body`.
    void Strike(std::initializer_list<std::pair<Component*, Vec3>> pushes) {
        client.app().Statics<StrikeButton>().Press();
        for (auto [c, v] : pushes) {
            auto* rb = c->gameObject().GetComponent<Rigidbody>();
            rb->SetKinematic(false);
            rb->SetVelocity(v);
        }
    }
    // Steps until the host ends the strike, within `maxFrames`, halting `c` at frame `haltAt`.
    bool UntilEndHalting(Component* c, int haltAt, int maxFrames) {
        int frames = 0;
        return rig.Until(
            [&] {
                if (++frames == haltAt) Halt(c);
                return hitEnds > 0;
            },
            maxFrames);
    }
};


}  // namespace bodysync
