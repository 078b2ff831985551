// libFuzzer target for what a peer's bytes go through first: the frame cutter and the message
// decoder (with the sticky reader under it). Beyond the sanitizers' checks, it pins two rules:
// a refused payload says why and yields nothing, and an accepted one encodes back to exactly the
// bytes it came from (the encoding is canonical, so nothing was misread or silently dropped).
// The same bytes are read as a stream past its handshake too (deflated pieces holding frames):
// whatever they inflate to stays within the piece's cap, and any input deflates and inflates back
// to itself.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/net/FrameAssembler.h"
#include "platform/net/FrameCompression.h"
#include "platform/net/MessageCodec.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckPayload(std::span<const std::uint8_t> payload) {
    const Result<AnyMessage> decoded = MessageCodec::Decode(payload);
    const AnyMessage& m = decoded.Value();
    if (!decoded) {
        Require(std::holds_alternative<std::monostate>(m));
        return;
    }
    Require(!std::holds_alternative<std::monostate>(m));
    std::vector<std::uint8_t> again = std::visit(
        [](const auto& v) -> std::vector<std::uint8_t> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else
                return MessageCodec::Encode(v);
        },
        m);
    Require(std::vector<std::uint8_t>(payload.begin(), payload.end()) == again);
}

// Typed reads in an order the input chooses, as a remote call's arguments are read.
void CheckTypedReads(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    NetReader r(bytes.subspan(1));
    std::uint8_t plan = bytes[0];
    for (int i = 0; i < 16; ++i) {
        switch ((plan + i) % 7) {
            case 0: r.Bool(); break;
            case 1: r.I32(); break;
            case 2: r.F32(); break;
            case 3: r.Text(1024); break;
            case 4: r.Bytes(wire::kMaxFramePayload); break;
            case 5: r.Vector3(); break;
            case 6: r.Rotation(); break;
        }
    }
    Require(r.Failed() == !r.Error().empty());
    if (r.Failed()) Require(r.Remaining() == 0);
}

// The input as the pieces a peer sends after its handshake.
void CheckDeflatedStream(std::span<const std::uint8_t> bytes) {
    FrameAssembler pieces(wire::kMaxDeflatedPiece);
    FrameAssembler frames;
    FrameInflater inflater;
    pieces.Push(bytes);
    std::vector<std::uint8_t> piece, inflated, payload;
    while (pieces.Next(piece)) {
        if (const Status status = inflater.Inflate(piece, inflated); !status) {
            Require(!status.Error().empty() && inflated.empty());
            return;
        }
        Require(!inflated.empty() && inflated.size() <= wire::kMaxInflatedPiece);
        frames.Push(inflated);
        while (frames.Next(payload)) CheckPayload(payload);
        if (frames.Failed()) return;
    }
}

// Deflating then inflating gives the input back, on a stream primed with the input's own start.
void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > wire::kMaxInflatedPiece) return;
    const auto dictionary = bytes.first(std::min<std::size_t>(bytes.size(), 64));
    FrameDeflater deflater(dictionary);
    FrameInflater inflater(dictionary);
    std::vector<std::uint8_t> back;
    for (int i = 0; i < 2; ++i) {
        const auto deflated = deflater.Deflate(bytes);
        Require(!deflated.empty() && deflated.size() <= wire::kMaxDeflatedPiece);
        Require(static_cast<bool>(inflater.Inflate(deflated, back)));
        Require(std::equal(back.begin(), back.end(), bytes.begin(), bytes.end()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The whole input as one payload, and as a stream cut into pieces of varying size.
    CheckPayload(bytes);
    CheckTypedReads(bytes);
    FrameAssembler assembler;
    std::size_t pos = 0, piece = 1;
    std::vector<std::uint8_t> payload;
    while (pos < size && !assembler.Failed()) {
        std::size_t n = std::min(piece, size - pos);
        assembler.Push(bytes.subspan(pos, n));
        pos += n;
        piece = piece * 3 + 1;
        while (assembler.Next(payload)) {
            Require(!payload.empty() && payload.size() <= wire::kMaxFramePayload);
            CheckPayload(payload);
        }
    }
    if (assembler.Failed()) Require(!assembler.Error().empty());
    CheckDeflatedStream(bytes);
    CheckRoundTrip(bytes);
    return 0;
}
