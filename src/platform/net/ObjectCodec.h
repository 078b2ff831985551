#pragma once
// Object references in remote calls and synchronised variables travel as net ids (0 for none)
// and are looked up among the receiver's networked objects: an object it does not know reads as
// null rather than as a dangling pointer.
#include "platform/core/GameObject.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkIdentity.h"

template <>
struct NetCodec<GameObject*> {
    static void Write(NetWriter& w, GameObject* o) {
        NetworkIdentity* id = o ? o->GetComponent<NetworkIdentity>() : nullptr;
        w.U32(id ? id->netId() : 0);
    }
    static GameObject* Read(NetReader& r) {
        std::uint32_t id = r.U32();
        if (r.Failed() || id == 0 || !r.resolveObject) return nullptr;
        return r.resolveObject(id);
    }
};

template <>
struct NetCodec<NetworkIdentity*> {
    static void Write(NetWriter& w, NetworkIdentity* id) { w.U32(id ? id->netId() : 0); }
    static NetworkIdentity* Read(NetReader& r) {
        GameObject* o = NetCodec<GameObject*>::Read(r);
        return o ? o->GetComponent<NetworkIdentity>() : nullptr;
    }
};
