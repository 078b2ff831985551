#pragma once
// Remote calls, declared as members of a NetworkBehaviour with their wire name and the member
// function they run. Calling the member sends; the function runs on the other side.
//
//   class RoomPlayer : public NetworkBehaviour {
//   public:
//       Command<> CmdReadyUp{this, "CmdReadyUp", &RoomPlayer::ReadyUp};          // owner -> host
//       ClientRpc<bool> RpcSetDificulty{this, "RpcSetDificulty", &RoomPlayer::SetDificulty};
//       TargetRpc<std::int32_t> TargetShow{this, "TargetShow", &RoomPlayer::Show}; // host -> one
//   private:
//       void ReadyUp();
//       void SetDificulty(bool easy);
//       void Show(std::int32_t panel);
//   };
//   CmdReadyUp();                     // on the owning client
//   RpcSetDificulty(true);            // on the host: every ready client, the host's own included
//   TargetShow(*conn, 2);             // on the host: that connection only (default: the owner)
//
// A command runs only if it came from the object's owner; from anyone else it closes that
// connection. Arguments travel with NetCodec, object references (GameObject*) by net id.
#include <functional>
#include <tuple>

#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/ObjectCodec.h"

template <RemoteCallBase::Kind K, class... A>
class RemoteCall : public RemoteCallBase {
public:
    template <class B, class... P>
    RemoteCall(B* owner, const char* name, void (B::*fn)(P...)) : RemoteCallBase(owner, K, name) {
        static_assert(sizeof...(P) == sizeof...(A), "the function takes other arguments than the call declares");
        fn_ = [owner, fn](A&... args) { (owner->*fn)(args...); };
    }

    bool Invoke(NetReader& r) override {
        // Braced initialisation reads the arguments left to right.
        std::tuple<A...> args{NetCodec<A>::Read(r)...};
        if (r.Failed() || !r.AtEnd()) {
            if (!r.Failed()) r.Fail("bytes after the last argument");
            return false;
        }
        std::apply(fn_, args);
        return true;
    }

protected:
    static std::vector<std::uint8_t> Pack(const A&... args) {
        NetWriter w;
        (NetCodec<A>::Write(w, args), ...);
        return w.Take();
    }

private:
    std::function<void(A&...)> fn_;
};

template <class... A>
class Command final : public RemoteCall<RemoteCallBase::Kind::Command, A...> {
public:
    using RemoteCall<RemoteCallBase::Kind::Command, A...>::RemoteCall;
    void operator()(const A&... args) { this->owner_->SendCommand(*this, this->Pack(args...)); }
};

template <class... A>
class ClientRpc final : public RemoteCall<RemoteCallBase::Kind::ClientRpc, A...> {
public:
    using RemoteCall<RemoteCallBase::Kind::ClientRpc, A...>::RemoteCall;
    void operator()(const A&... args) { this->owner_->SendRpc(*this, this->Pack(args...), nullptr); }
    // To every client but a remote owner: what an owner sent for the others it need not hear back.
    // The host's own client still hears it when the host owns the object; that costs no bytes.
    void ToOthers(const A&... args) { this->owner_->SendRpc(*this, this->Pack(args...), nullptr, true); }
};

template <class... A>
class TargetRpc final : public RemoteCall<RemoteCallBase::Kind::TargetRpc, A...> {
public:
    using RemoteCall<RemoteCallBase::Kind::TargetRpc, A...>::RemoteCall;
    // To the object's owner.
    void operator()(const A&... args) { this->owner_->SendRpc(*this, this->Pack(args...), this->owner_->connectionToClient()); }
    void operator()(NetworkConnection& target, const A&... args) {
        this->owner_->SendRpc(*this, this->Pack(args...), &target);
    }
};
