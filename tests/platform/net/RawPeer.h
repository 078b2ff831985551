#pragma once
// A hand-driven socket for playing a hostile or foreign peer: writes whatever bytes it is given
// and keeps whatever comes back. Polled by the rig between frames, so a big write never blocks
// the thread that must read it.
#include <asio.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "platform/net/FrameAssembler.h"
#include "platform/net/FrameCompression.h"
#include "platform/net/MessageCodec.h"

namespace nettest {

// Frames one way of a connection as this version writes them: the first (the handshake) plain,
// the rest each deflated as its own piece of one stream.
class WireFramer {
public:
    explicit WireFramer(std::vector<std::uint8_t> dictionary = {})
        : deflater_(std::make_unique<FrameDeflater>(dictionary)) {}
    std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> payload) {
        if (std::exchange(first_, false)) return FrameAssembler::Frame(payload);
        return FrameAssembler::Frame(deflater_->Deflate(FrameAssembler::Frame(payload)));
    }

private:
    std::unique_ptr<FrameDeflater> deflater_;  // zlib's state points back at it: it never moves
    bool first_ = true;
};

// The payloads of one way of a connection, read back as this version writes them; stops at the
// first piece that does not read.
inline std::vector<std::vector<std::uint8_t>> Unframe(std::span<const std::uint8_t> stream) {
    std::vector<std::vector<std::uint8_t>> out;
    FrameAssembler pieces(wire::kMaxDeflatedPiece);
    FrameAssembler frames;
    FrameInflater inflater;
    pieces.Push(stream);
    std::vector<std::uint8_t> piece, inflated, payload;
    bool first = true;
    while (pieces.Next(piece)) {
        if (std::exchange(first, false)) {
            out.push_back(piece);
            continue;
        }
        if (!inflater.Inflate(piece, inflated)) break;
        frames.Push(inflated);
        while (frames.Next(payload)) out.push_back(payload);
    }
    return out;
}

class RawPeer {
public:
    // Connects to 127.0.0.1:port (the host need not have accepted yet).
    explicit RawPeer(std::uint16_t port) : socket_(io_) {
        asio::error_code ec;
        socket_.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
        connected = !ec;
        ReadMore();
    }

    void SendBytes(std::vector<std::uint8_t> bytes) {
        writes_.push_back(std::move(bytes));
        if (writes_.size() == 1) WriteNext();
    }
    void SendFrame(std::span<const std::uint8_t> payload) { SendBytes(framer.Frame(payload)); }
    template <class M>
    void Send(const M& m) {
        SendFrame(MessageCodec::Encode(m));
    }
    void Poll() { io_.poll(); io_.restart(); }
    // Shuts our sending side once what was given has gone out: the peer reads an end of stream,
    // and may still answer.
    void HalfCloseAfterWrites() {
        halfClose_ = true;
        if (writes_.empty()) ShutSending();
    }

    // Messages received so far, decoded.
    std::vector<AnyMessage> Received() {
        std::vector<AnyMessage> out;
        for (const auto& p : Unframe(received_)) out.push_back(MessageCodec::Decode(p).Value());
        return out;
    }
    bool connected = false;
    bool closedByPeer = false;
    // How this peer frames what it sends; floods frame many payloads with it ahead of one write.
    WireFramer framer;

private:
    void ReadMore() {
        socket_.async_read_some(asio::buffer(buf_), [this](const asio::error_code& ec, std::size_t n) {
            if (ec) {
                closedByPeer = true;
                return;
            }
            received_.insert(received_.end(), buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(n));
            ReadMore();
        });
    }
    void WriteNext() {
        asio::async_write(socket_, asio::buffer(writes_.front()), [this](const asio::error_code& ec, std::size_t) {
            if (ec) {
                writes_.clear();
                return;
            }
            writes_.pop_front();
            if (!writes_.empty())
                WriteNext();
            else if (halfClose_)
                ShutSending();
        });
    }
    void ShutSending() {
        asio::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    }
    bool halfClose_ = false;

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::array<std::uint8_t, 16384> buf_{};
    std::vector<std::uint8_t> received_;
    std::deque<std::vector<std::uint8_t>> writes_;
};

// A hand-driven host for playing a foreign or misbehaving one: listens on 127.0.0.1, and sends
// the first client that connects the given payloads, framed, in one write. Polled by the rig.
class FakeHost {
public:
    explicit FakeHost(std::vector<std::vector<std::uint8_t>> payloads)
        : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}), accepted_(io_) {
        acceptor_.async_accept(accepted_, [this, payloads = std::move(payloads)](const asio::error_code& ec) {
            if (ec) return;
            std::vector<std::uint8_t> out;
            WireFramer framer;
            for (const auto& p : payloads) {
                auto f = framer.Frame(p);
                out.insert(out.end(), f.begin(), f.end());
            }
            asio::write(accepted_, asio::buffer(out));
            sent = true;
        });
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    void Poll() { io_.poll(); io_.restart(); }

    bool sent = false;

private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket accepted_;
};

// Makes `raw` a squatter in `rig`'s room: it says hello and from then on only keeps alive, polled
// with the rig's every frame.
template <class Rig>
void Squat(Rig& rig, RawPeer& raw) {
    rig.extraPolls.push_back([&raw, frames = 0]() mutable {
        if (++frames % 50 == 0) raw.Send(KeepaliveMsg{});
        raw.Poll();
    });
    raw.Send(HelloMsg{});
}

}  // namespace nettest
