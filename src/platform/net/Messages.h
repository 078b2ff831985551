#pragma once
// Every message of the protocol, declared once. Each message's Fields() lists its fields in wire
// order with the range the receiver accepts; the same list drives the writer and the reader
// (MessageCodec), so the two cannot drift apart and no field is used before it is checked.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/Wire.h"

enum class MsgId : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Bye = 3,
    Ready = 4,
    AddPlayer = 5,
    SceneChange = 6,
    Spawn = 7,
    Despawn = 8,
    Owner = 9,
    Command = 10,
    Rpc = 11,
    SyncVars = 12,
    Keepalive = 13,
    Rejoin = 14,
};

// Who may send a message: a client's message arriving at a client (or the reverse) is a fault.
enum class MsgFrom : std::uint8_t { Client, Server, Either };

inline constexpr std::uint32_t kMaxNetId = 0x7fffffffu;

// Spawn and Owner flags: what this peer is to the object.
inline constexpr std::uint8_t kFlagOwned = 1;
inline constexpr std::uint8_t kFlagLocalPlayer = 2;

struct HelloMsg {
    static constexpr MsgId kId = MsgId::Hello;
    static constexpr MsgFrom kFrom = MsgFrom::Client;
    static constexpr const char* kName = "Hello";
    std::uint32_t magic = wire::kMagic;
    std::uint16_t version = wire::kProtocolVersion;
    template <class F>
    void Fields(F& f) {
        // No ranges here: a wrong magic or version must still decode, to be refused in words.
        f.U32(magic, 0, 0xffffffffu);
        f.U16(version, 0, 0xffff);
    }
};

struct WelcomeMsg {
    static constexpr MsgId kId = MsgId::Welcome;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "Welcome";
    std::uint32_t magic = wire::kMagic;
    std::uint16_t version = wire::kProtocolVersion;
    std::uint16_t connectionId = 0;
    template <class F>
    void Fields(F& f) {
        f.U32(magic, 0, 0xffffffffu);
        f.U16(version, 0, 0xffff);
        f.U16(connectionId, 0, 0xffff);
    }
};

// Why a session ends, for the screen of the peer that is told: the words of `reason` are for
// its log, the kind picks what the player is shown.
enum class ByeKind : std::uint8_t {
    Other = 0,
    // Every place of the room is taken.
    RoomFull = 1,
    // The room's match is under way: nobody joins it until it is back in the lobby.
    MatchStarted = 2,
    // The host heard nothing from this client for too long: its own connection was lost.
    Unheard = 3,
};

struct ByeMsg {
    static constexpr MsgId kId = MsgId::Bye;
    static constexpr MsgFrom kFrom = MsgFrom::Either;
    static constexpr const char* kName = "Bye";
    ByeKind kind = ByeKind::Other;
    std::string reason;
    template <class F>
    void Fields(F& f) {
        auto k = static_cast<std::uint8_t>(kind);
        f.U8(k, 0, static_cast<std::uint8_t>(ByeKind::Unheard));
        kind = static_cast<ByeKind>(k);
        f.Text(reason, wire::kMaxReason);
    }
};

// Says nothing but "still here": sent by either end when it has sent nothing else for a while.
struct KeepaliveMsg {
    static constexpr MsgId kId = MsgId::Keepalive;
    static constexpr MsgFrom kFrom = MsgFrom::Either;
    static constexpr const char* kName = "Keepalive";
    template <class F>
    void Fields(F&) {}
};

// A client whose connection dropped in a match asks for its seat back, in place of AddPlayer: the
// name it played under and the secret the host gave that seat when the match began.
struct RejoinMsg {
    static constexpr MsgId kId = MsgId::Rejoin;
    static constexpr MsgFrom kFrom = MsgFrom::Client;
    static constexpr const char* kName = "Rejoin";
    std::string name;
    std::string token;
    template <class F>
    void Fields(F& f) {
        f.Text(name, wire::kMaxRejoinText);
        f.Text(token, wire::kMaxRejoinText);
    }
};

struct ReadyMsg {
    static constexpr MsgId kId = MsgId::Ready;
    static constexpr MsgFrom kFrom = MsgFrom::Client;
    static constexpr const char* kName = "Ready";
    template <class F>
    void Fields(F&) {}
};

struct AddPlayerMsg {
    static constexpr MsgId kId = MsgId::AddPlayer;
    static constexpr MsgFrom kFrom = MsgFrom::Client;
    static constexpr const char* kName = "AddPlayer";
    template <class F>
    void Fields(F&) {}
};

struct SceneChangeMsg {
    static constexpr MsgId kId = MsgId::SceneChange;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "SceneChange";
    std::string scenePath;
    template <class F>
    void Fields(F& f) {
        f.Text(scenePath, wire::kMaxScenePath);
        f.NotEmpty(scenePath, "scene path");
    }
};

struct SpawnMsg {
    static constexpr MsgId kId = MsgId::Spawn;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "Spawn";
    std::uint32_t netId = 0;
    std::string templateName;
    std::uint8_t flags = 0;
    Vec3 position;
    Quat rotation;
    // Every behaviour's synchronised values (NetworkIdentity::WriteState).
    std::vector<std::uint8_t> state;
    template <class F>
    void Fields(F& f) {
        f.U32(netId, 1, kMaxNetId);
        f.Text(templateName, wire::kMaxTemplateName);
        f.NotEmpty(templateName, "template name");
        f.U8(flags, 0, kFlagOwned | kFlagLocalPlayer);
        f.Vector3(position);
        f.Rotation(rotation);
        f.Bytes(state, wire::kMaxFramePayload);
    }
};

struct DespawnMsg {
    static constexpr MsgId kId = MsgId::Despawn;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "Despawn";
    std::uint32_t netId = 0;
    template <class F>
    void Fields(F& f) {
        f.U32(netId, 1, kMaxNetId);
    }
};

struct OwnerMsg {
    static constexpr MsgId kId = MsgId::Owner;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "Owner";
    std::uint32_t netId = 0;
    std::uint8_t flags = 0;
    template <class F>
    void Fields(F& f) {
        f.U32(netId, 1, kMaxNetId);
        f.U8(flags, 0, kFlagOwned | kFlagLocalPlayer);
    }
};

// A remote call: Command (owner to host) and Rpc (host to clients) share the shape.
struct CallFields {
    std::uint32_t netId = 0;
    std::uint8_t behaviour = 0;
    std::uint32_t callHash = 0;
    std::vector<std::uint8_t> args;
    template <class F>
    void Fields(F& f) {
        f.U32(netId, 1, kMaxNetId);
        f.U8(behaviour, 0, wire::kMaxBehaviours - 1);
        f.U32(callHash, 0, 0xffffffffu);
        f.Bytes(args, wire::kMaxFramePayload);
    }
};

struct CommandMsg : CallFields {
    static constexpr MsgId kId = MsgId::Command;
    static constexpr MsgFrom kFrom = MsgFrom::Client;
    static constexpr const char* kName = "Command";
};

struct RpcMsg : CallFields {
    static constexpr MsgId kId = MsgId::Rpc;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "Rpc";
};

struct SyncVarsMsg {
    static constexpr MsgId kId = MsgId::SyncVars;
    static constexpr MsgFrom kFrom = MsgFrom::Server;
    static constexpr const char* kName = "SyncVars";
    std::uint32_t netId = 0;
    std::uint8_t behaviour = 0;
    // Bit i set: the i-th declared variable follows in `values`, in bit order.
    std::uint64_t mask = 0;
    std::vector<std::uint8_t> values;
    template <class F>
    void Fields(F& f) {
        f.U32(netId, 1, kMaxNetId);
        f.U8(behaviour, 0, wire::kMaxBehaviours - 1);
        f.U64(mask, 1, ~std::uint64_t{0});
        f.Bytes(values, wire::kMaxFramePayload);
    }
};
