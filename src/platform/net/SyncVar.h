#pragma once
// A synchronised variable: a member of a NetworkBehaviour whose value the host sets and every
// client receives. Variables register with their behaviour as they are constructed, so their
// order of declaration is their bit in the change mask.
//
//   class RoomPlayer : public NetworkBehaviour {
//       SyncVar<std::string> DisplayName{this, "Loading...", &RoomPlayer::OnNameChanged};
//       SyncVar<bool> IsReady{this, false};
//       void OnNameChanged(const std::string& was, const std::string& now);
//   };
//
// The hook runs on a client when a received value differs from the one it holds, and on the host
// when the server sets a new value (once: the host's client shares the object).
#include <functional>
#include <utility>

#include "platform/net/NetCodec.h"
#include "platform/net/NetworkBehaviour.h"

template <class T>
class SyncVar final : public SyncVarBase {
public:
    template <class B>
    SyncVar(B* owner, T initial) : SyncVarBase(owner), value_(std::move(initial)) {}

    template <class B, class P1, class P2>
    SyncVar(B* owner, T initial, void (B::*hook)(P1, P2)) : SyncVarBase(owner), value_(std::move(initial)) {
        hook_ = [owner, hook](const T& was, const T& now) { (owner->*hook)(was, now); };
    }

    const T& Value() const { return value_; }
    operator const T&() const { return value_; }
    SyncVar& operator=(T v) {
        Set(std::move(v));
        return *this;
    }

    void Set(T v) {
        if (v == value_) return;
        if (!owner_->MaySetSyncVar()) return;
        T was = std::exchange(value_, std::move(v));
        bool hostHook = owner_->SyncVarSet(bit_);
        if (hostHook && hook_) hook_(was, value_);
    }

    void Write(NetWriter& w) const override { NetCodec<T>::Write(w, value_); }
    void Read(NetReader& r) override {
        T v = NetCodec<T>::Read(r);
        if (r.Failed() || v == value_) return;
        T was = std::exchange(value_, std::move(v));
        if (hook_) hook_(was, value_);
    }

private:
    T value_;
    std::function<void(const T&, const T&)> hook_;
};
