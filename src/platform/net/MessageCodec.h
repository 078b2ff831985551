#pragma once
// Turns a frame's payload into one of the messages of Messages.h and back. Needs nothing of the
// engine, so the fuzz target can feed it anything.
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Result.h"
#include "platform/net/Messages.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetWriter.h"

using AnyMessage = std::variant<std::monostate, HelloMsg, WelcomeMsg, ByeMsg, ReadyMsg, AddPlayerMsg,
                                SceneChangeMsg, SpawnMsg, DespawnMsg, OwnerMsg, CommandMsg, RpcMsg, SyncVarsMsg,
                                KeepaliveMsg, RejoinMsg>;

// Field visitor that writes.
class FieldWriter {
public:
    explicit FieldWriter(NetWriter& w) : w_(w) {}
    void U8(std::uint8_t& v, std::uint8_t, std::uint8_t) { w_.U8(v); }
    void U16(std::uint16_t& v, std::uint16_t, std::uint16_t) { w_.U16(v); }
    void U32(std::uint32_t& v, std::uint32_t, std::uint32_t) { w_.U32(v); }
    void U64(std::uint64_t& v, std::uint64_t, std::uint64_t) { w_.U64(v); }
    void Text(std::string& v, std::size_t) { w_.Text(v); }
    void Bytes(std::vector<std::uint8_t>& v, std::size_t) { w_.Bytes(v); }
    void Vector3(Vec3& v) { w_.Vector3(v); }
    void Rotation(Quat& q) { w_.Rotation(q); }
    void NotEmpty(const std::string&, const char*) {}

private:
    NetWriter& w_;
};

// Field visitor that reads and checks each field's range as it goes.
class FieldReader {
public:
    explicit FieldReader(NetReader& r) : r_(r) {}
    void U8(std::uint8_t& v, std::uint8_t lo, std::uint8_t hi) { v = Checked(r_.U8(), lo, hi); }
    void U16(std::uint16_t& v, std::uint16_t lo, std::uint16_t hi) { v = Checked(r_.U16(), lo, hi); }
    void U32(std::uint32_t& v, std::uint32_t lo, std::uint32_t hi) { v = Checked(r_.U32(), lo, hi); }
    void U64(std::uint64_t& v, std::uint64_t lo, std::uint64_t hi) { v = Checked(r_.U64(), lo, hi); }
    void Text(std::string& v, std::size_t cap) { v = r_.Text(cap); }
    void Bytes(std::vector<std::uint8_t>& v, std::size_t cap) { v = r_.Bytes(cap); }
    void Vector3(Vec3& v) { v = r_.Vector3(); }
    void Rotation(Quat& q) { q = r_.Rotation(); }
    void NotEmpty(const std::string& v, const char* what) {
        if (v.empty()) r_.Fail(std::string("an empty ") + what);
    }

private:
    template <class T>
    T Checked(T v, T lo, T hi) {
        if (r_.Failed()) return lo;
        if (v < lo || v > hi) {
            r_.Fail("a field value " + std::to_string(v) + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return lo;
        }
        return v;
    }
    NetReader& r_;
};

class MessageCodec {
public:
    template <class M>
    static std::vector<std::uint8_t> Encode(const M& message) {
        NetWriter w;
        w.U8(static_cast<std::uint8_t>(M::kId));
        FieldWriter f(w);
        const_cast<M&>(message).Fields(f);  // Fields() only reads through a FieldWriter
        return w.Take();
    }

    // Decodes one payload; a failure's value is monostate.
    static Result<AnyMessage> Decode(std::span<const std::uint8_t> payload);

    static const char* Name(const AnyMessage& m);
    static MsgFrom From(const AnyMessage& m);
};
