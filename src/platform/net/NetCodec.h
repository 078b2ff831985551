#pragma once
// How each argument and synchronised type is written and read. One specialisation per type; a
// type without one does not compile as a remote-call argument, which is the point.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/NetReader.h"
#include "platform/net/NetWriter.h"
#include "platform/net/Wire.h"

template <class T>
struct NetCodec;

template <>
struct NetCodec<bool> {
    static void Write(NetWriter& w, bool v) { w.Bool(v); }
    static bool Read(NetReader& r) { return r.Bool(); }
};
template <>
struct NetCodec<std::int32_t> {
    static void Write(NetWriter& w, std::int32_t v) { w.I32(v); }
    static std::int32_t Read(NetReader& r) { return r.I32(); }
};
template <>
struct NetCodec<std::uint32_t> {
    static void Write(NetWriter& w, std::uint32_t v) { w.U32(v); }
    static std::uint32_t Read(NetReader& r) { return r.U32(); }
};
template <>
struct NetCodec<float> {
    static void Write(NetWriter& w, float v) { w.F32(v); }
    static float Read(NetReader& r) { return r.F32(); }
};
template <>
struct NetCodec<std::string> {
    static void Write(NetWriter& w, const std::string& v) { w.Text(v); }
    static std::string Read(NetReader& r) { return r.Text(wire::kMaxFramePayload); }
};
template <>
struct NetCodec<std::vector<std::uint8_t>> {
    static void Write(NetWriter& w, const std::vector<std::uint8_t>& v) { w.Bytes(v); }
    static std::vector<std::uint8_t> Read(NetReader& r) { return r.Bytes(wire::kMaxFramePayload); }
};
template <>
struct NetCodec<Vec3> {
    static void Write(NetWriter& w, Vec3 v) { w.Vector3(v); }
    static Vec3 Read(NetReader& r) { return r.Vector3(); }
};
template <>
struct NetCodec<Quat> {
    static void Write(NetWriter& w, Quat q) { w.Rotation(q); }
    static Quat Read(NetReader& r) { return r.Rotation(); }
};
