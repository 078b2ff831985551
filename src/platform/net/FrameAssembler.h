#pragma once
// Cuts a TCP byte stream into frames (Wire.h). Bytes arrive in whatever pieces the socket gives;
// a frame comes out once all of it is here. A length of 0 or over the cap is an error that sticks:
// the stream cannot be resynchronised after it, so the connection must go.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Wire.h"

class FrameAssembler {
public:
    explicit FrameAssembler(std::size_t maxPayload = wire::kMaxFramePayload) : maxPayload_(maxPayload) {}

    void Push(std::span<const std::uint8_t> bytes);
    // Moves the next complete payload into `out`; false when none is complete or after an error.
    bool Next(std::vector<std::uint8_t>& out);

    // The cap of the frames still to come (a stream's frames may change kind after its first).
    void SetMaxPayload(std::size_t maxPayload) { maxPayload_ = maxPayload; }

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t Buffered() const { return buffer_.size() - start_; }

    // Prefixes `payload` with its length; the caller keeps payloads within the cap.
    static std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> payload);

private:
    std::size_t maxPayload_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::string error_;
};
