#include "platform/net/FrameCompression.h"

namespace {

constexpr std::uint8_t kFlushMarker[4] = {0x00, 0x00, 0xff, 0xff};

Bytef* In(const std::uint8_t* p) { return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(p)); }

}  // namespace

FrameDeflater::FrameDeflater(std::span<const std::uint8_t> dictionary) {
    // zlib's default level: the best level packs a strike's records 2 % tighter but searches the
    // resting bodies' repeated records long enough to cost whole milliseconds in a frame.
    ok_ = deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (ok_ && !dictionary.empty())
        ok_ = deflateSetDictionary(&z_, In(dictionary.data()), static_cast<uInt>(dictionary.size())) == Z_OK;
}

FrameDeflater::~FrameDeflater() { deflateEnd(&z_); }

std::vector<std::uint8_t> FrameDeflater::Deflate(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> out;
    if (!ok_ || payload.empty()) return out;
    // Room for the payload as stored blocks and the flush, so one call nearly always does it.
    out.resize(deflateBound(&z_, static_cast<uLong>(payload.size())) + 16);
    z_.next_in = In(payload.data());
    z_.avail_in = static_cast<uInt>(payload.size());
    std::size_t produced = 0;
    for (;;) {
        z_.next_out = out.data() + produced;
        z_.avail_out = static_cast<uInt>(out.size() - produced);
        const int rc = deflate(&z_, Z_SYNC_FLUSH);
        produced = out.size() - z_.avail_out;
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            ok_ = false;
            return {};
        }
        // Output space left over means the flush is complete.
        if (z_.avail_out > 0 && z_.avail_in == 0) break;
        out.resize(out.size() * 2);
    }
    if (produced < sizeof kFlushMarker + 1) {
        ok_ = false;
        return {};
    }
    out.resize(produced - sizeof kFlushMarker);
    return out;
}

FrameInflater::FrameInflater(std::span<const std::uint8_t> dictionary, std::size_t maxPayload)
    : dictionary_(dictionary.begin(), dictionary.end()), maxPayload_(maxPayload) {
    ok_ = inflateInit2(&z_, 15) == Z_OK;
    if (!ok_) failure_ = "no memory to inflate its frames";
}

FrameInflater::~FrameInflater() { inflateEnd(&z_); }

Status FrameInflater::Feed(std::span<const std::uint8_t> in) {
    z_.next_in = In(in.data());
    z_.avail_in = static_cast<uInt>(in.size());
    while (z_.avail_in > 0) {
        if (z_.avail_out == 0) {
            return Status::Failure("a deflated piece that inflates to over the cap of " + std::to_string(maxPayload_) +
                                   " bytes");
        }
        const int rc = inflate(&z_, Z_SYNC_FLUSH);
        if (rc == Z_NEED_DICT) {
            // Adler-32 of the dictionary the peer primed its stream with must match ours.
            if (inflateSetDictionary(&z_, In(dictionary_.data()), static_cast<uInt>(dictionary_.size())) != Z_OK) {
                return Status::Failure("a stream deflated with another preset dictionary");
            }
            continue;
        }
        if (rc == Z_STREAM_END) return Status::Failure("an ended deflate stream");
        if (rc == Z_BUF_ERROR && z_.avail_out == 0) continue;  // reported as over the cap above
        if (rc != Z_OK) {
            return Status::Failure(std::string("a piece that is no deflate data (") +
                                   (z_.msg ? z_.msg : "zlib error " + std::to_string(rc)) + ")");
        }
    }
    return Status::Success();
}

Status FrameInflater::Inflate(std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& out) {
    if (!ok_) return Status::Failure(failure_);
    // One byte over the cap is room enough to tell a frame that would inflate past it.
    out.resize(maxPayload_ + 1);
    z_.next_out = out.data();
    z_.avail_out = static_cast<uInt>(out.size());
    Status fed = Feed(frame);
    if (fed) fed = Feed(kFlushMarker);
    if (fed) {
        const std::size_t produced = out.size() - z_.avail_out;
        if (produced > maxPayload_)
            fed = Status::Failure("a deflated piece that inflates to over the cap of " + std::to_string(maxPayload_) +
                                  " bytes");
        else if (produced == 0)
            fed = Status::Failure("a deflated piece that inflates to nothing");
        else
            out.resize(produced);
    }
    if (!fed) {
        ok_ = false;
        failure_ = fed.Error();
        out.clear();
    }
    return fed;
}
