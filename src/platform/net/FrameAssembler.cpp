#include "platform/net/FrameAssembler.h"

void FrameAssembler::Push(std::span<const std::uint8_t> bytes) {
    if (Failed()) return;
    // Drop consumed bytes before growing, so a long session does not keep its whole history.
    if (start_ > 0 && start_ * 2 >= buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

bool FrameAssembler::Next(std::vector<std::uint8_t>& out) {
    if (Failed() || Buffered() < wire::kFrameHeaderBytes) return false;
    const std::uint8_t* p = buffer_.data() + start_;
    std::uint32_t length = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    if (length == 0) {
        error_ = "an empty frame";
        return false;
    }
    if (length > maxPayload_) {
        error_ = "a frame of " + std::to_string(length) + " bytes, over the cap of " + std::to_string(maxPayload_);
        return false;
    }
    if (Buffered() < wire::kFrameHeaderBytes + length) return false;
    out.assign(p + wire::kFrameHeaderBytes, p + wire::kFrameHeaderBytes + length);
    start_ += wire::kFrameHeaderBytes + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return true;
}

std::vector<std::uint8_t> FrameAssembler::Frame(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    out.reserve(wire::kFrameHeaderBytes + payload.size());
    auto n = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
