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
//
// A call whose arguments are integers, texts or byte batches declares what the receiver accepts of
// each, last (CallLimits.h):
//
//       Command<std::string> CmdRename{this, "CmdRename", &RoomPlayer::Rename, {MostBytes{64}}};
//       ClientRpc<std::int32_t, bool> RpcTurn{this, "RpcTurn", &RoomPlayer::Turn, {Range{0, 3}, AnyValue{}}};
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/Result.h"
#include "platform/net/CallLimits.h"
#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/ObjectCodec.h"

template <RemoteCallBase::Kind K, class... A>
class RemoteCall : public RemoteCallBase {
public:
    using Limits = std::tuple<CallLimit<A>...>;

    template <class B, class... P>
    RemoteCall(B* owner, const char* name, void (B::*fn)(P...), Limits limits)
        : RemoteCallBase(owner, K, name), limits_(limits) {
        static_assert(sizeof...(P) == sizeof...(A), "the function takes other arguments than the call declares");
        fn_ = [owner, fn](A&... args) { (owner->*fn)(args...); };
    }
    // Only a call none of whose arguments takes a limit may leave them out.
    template <class B, class... P>
        requires(std::is_same_v<CallLimit<A>, AnyValue> && ...)
    RemoteCall(B* owner, const char* name, void (B::*fn)(P...)) : RemoteCall(owner, name, fn, Limits{}) {}

    Status Invoke(NetReader& r) override {
        // Braced initialisation reads the arguments left to right.
        std::tuple<A...> args{NetCodec<A>::Read(r)...};
        if (r.Failed() || !r.AtEnd()) {
            if (!r.Failed()) r.Fail("bytes after the last argument");
            return Status::Failure(r.Error());
        }
        if (Status within = Within(args, std::index_sequence_for<A...>{}); !within) return within;
        std::apply(fn_, args);
        return Status::Success();
    }

protected:
    static std::vector<std::uint8_t> Pack(const A&... args) {
        NetWriter w;
        (NetCodec<A>::Write(w, args), ...);
        return w.Take();
    }

private:
    template <std::size_t... I>
    Status Within(const std::tuple<A...>& args, std::index_sequence<I...>) const {
        Status first = Status::Success();
        // Stops at the first argument out of its limits.
        (void)((first = call_limits::Check(std::get<I>(args), std::get<I>(limits_), I + 1), first.Ok()) && ...);
        return first;
    }

    Limits limits_;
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
