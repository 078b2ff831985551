#pragma once
// The bytes between a host and its clients.
//
// A TCP stream carries frames, one message per frame:
//
//   +----------------+--------+---------------------------+
//   | payload length | msg id | fields of that message    |
//   | u32 LE, 1..cap | u8     | (see Messages.h)          |
//   +----------------+--------+---------------------------+
//                    \________ payload ___________________/
//
// Scalars are little endian; floats are IEEE-754 binary32 and must be finite; bools are one byte,
// 0 or 1; texts and byte arrays are a u32 length followed by that many bytes. A length is checked
// against the field's own cap before anything is allocated, so a peer cannot make us reserve more
// than one frame's worth.
//
// The first frame each way is the handshake: the client sends Hello{magic, version}, the host
// answers Welcome{magic, version, connection number} or Bye{kind, reason} and closes. A peer of
// another version is thus told why in words instead of getting a session it would misread.
//
// After the handshake, each way, the stream of frames travels deflated (FrameCompression.h) in
// pieces: a u32 LE length (1..kMaxDeflatedPiece) and that many deflated bytes, which inflate to at
// most kMaxInflatedPiece bytes of the frames above. Each piece holds what one pass of the main
// loop sent. The handshake itself stays plain, so a peer of another version still reads the
// answer to its hello.
//
// Liveness: each end sends a Keepalive when it has sent nothing for kKeepaliveSeconds, and treats
// the connection as lost when it has heard nothing for kSilenceSeconds. A client gives up on a
// host that has not welcomed it kConnectSeconds after it began to connect.
#include <cstddef>
#include <cstdint>

namespace wire {

// "CRMN": keeps a stray HTTP request or another program's bytes from looking like a client.
inline constexpr std::uint32_t kMagic = 0x4E4D5243u;
// Bump whenever any message changes shape; peers of different versions never talk.
inline constexpr std::uint16_t kProtocolVersion = 5;

// Largest payload of one frame. A position batch of a full board is well under 4 KiB and a chat
// line far less; 64 KiB leaves room while keeping one peer's worst frame cheap to buffer.
inline constexpr std::size_t kMaxFramePayload = 64 * 1024;
inline constexpr std::size_t kFrameHeaderBytes = 4;
// A piece holds one frame of the largest size at least; deflate grows data it cannot pack by a few
// bytes per 16 KiB, which the slack of the deflated cap bounds.
inline constexpr std::size_t kMaxInflatedPiece = kMaxFramePayload + kFrameHeaderBytes;
inline constexpr std::size_t kMaxDeflatedPiece = kMaxInflatedPiece + 256;

// Seconds of the engine's real-time clock. The silence allows four keepalives to go astray or
// queue behind a slow frame, and stays short enough that a room stalled by a vanished peer is
// told within a breath of the player noticing.
inline constexpr double kKeepaliveSeconds = 2.0;
inline constexpr double kSilenceSeconds = 10.0;
inline constexpr double kConnectSeconds = 10.0;

inline constexpr std::size_t kMaxTemplateName = 128;
inline constexpr std::size_t kMaxScenePath = 256;
inline constexpr std::size_t kMaxReason = 256;
// A rejoining player's name and seat secret.
inline constexpr std::size_t kMaxRejoinText = 64;
// Behaviours per networked object; the index travels as one byte.
inline constexpr std::uint8_t kMaxBehaviours = 64;
// Synchronised variables per behaviour: one bit each in a 64-bit change mask.
inline constexpr int kMaxSyncVars = 64;

}  // namespace wire
