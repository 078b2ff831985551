#pragma once
// After the handshake each direction of a connection is one zlib stream: every frame is deflated
// against all that came before it, so the batches' fixed self-description, sent over and over,
// costs a few bytes after its first time. The stream starts primed with a preset dictionary (the
// self-descriptions the game sends most), so even the first batch is small. What one main-loop
// pass sends is flushed together (Z_SYNC_FLUSH) as one piece: it leaves within the frame and can
// be inflated on arrival. The flush's fixed four-byte marker (00 00 ff ff) stays off the wire and
// is put back by the reader.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/net/Wire.h"

class FrameDeflater {
public:
    explicit FrameDeflater(std::span<const std::uint8_t> dictionary = {});
    ~FrameDeflater();
    FrameDeflater(const FrameDeflater&) = delete;
    FrameDeflater& operator=(const FrameDeflater&) = delete;

    // The deflated bytes of non-empty input; empty only when zlib itself failed (out of memory).
    std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> payload);

private:
    z_stream z_{};
    bool ok_ = false;
};

class FrameInflater {
public:
    explicit FrameInflater(std::span<const std::uint8_t> dictionary = {},
                           std::size_t maxPayload = wire::kMaxInflatedPiece);
    ~FrameInflater();
    FrameInflater(const FrameInflater&) = delete;
    FrameInflater& operator=(const FrameInflater&) = delete;

    // Inflates one piece into `out`. A piece that is no deflate data, that inflates to nothing or
    // to more than the cap (a zip bomb stops at the cap: no more is ever allocated) fails, and the
    // failure sticks: the stream cannot be read on after it. `out` is the caller's, so that one
    // buffer serves every piece.
    Status Inflate(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& out);

private:
    Status Feed(std::span<const std::uint8_t> in);

    z_stream z_{};
    std::vector<std::uint8_t> dictionary_;
    std::size_t maxPayload_;
    bool ok_ = false;
    std::string failure_;
};
