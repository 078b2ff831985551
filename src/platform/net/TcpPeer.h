#pragma once
// One TCP socket carrying frames: reads into a frame assembler, counts the peer's traffic against
// its budget and into its transport's traffic count, queues writes. Past the first frame each
// way (the handshake) the frames travel deflated (Wire.h): Send gathers them, and Flush sends
// what was gathered as one deflated piece. Lives in shared ownership
// with its pending Asio handlers, so closing it from the main loop never leaves a handler
// pointing at freed memory.
#include <asio.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/FrameAssembler.h"
#include "platform/net/FrameCompression.h"
#include "platform/net/TrafficBudget.h"
#include "platform/net/TrafficCount.h"
#include "platform/net/TransportEvent.h"

class TcpPeer : public std::enable_shared_from_this<TcpPeer> {
public:
    // A peer that stops reading must not make us hold its unsent data without bound.
    static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

    TcpPeer(asio::ip::tcp::socket socket, std::uint64_t serial, int number, std::vector<TransportEvent>& events,
            const double& clock, std::optional<TrafficBudget> budget, TrafficCount& traffic,
            std::span<const std::uint8_t> dictionary);

    void Start();
    void Send(std::span<const std::uint8_t> payload);
    // Deflates the frames sent since the last flush into one piece and writes it.
    void Flush();
    // Closes at once; nothing more is reported for this peer.
    void Close();
    // Sends what is queued, then closes; nothing more is reported for this peer.
    void CloseAfterFlush();

    int Number() const { return number_; }
    // A peer gets its number once its handshake is done; until then it has -1.
    void SetNumber(int number) { number_ = number; }
    const std::string& Address() const { return address_; }

private:
    void ReadMore();
    // Hands a received frame on; false when its peer went over its budget and was closed.
    bool Deliver(std::vector<std::uint8_t> payload);
    void Queue(std::vector<std::uint8_t> bytes);
    void WriteNext();
    void Report(std::string reason, bool fault, bool keepWriting = false);

    asio::ip::tcp::socket socket_;
    std::uint64_t serial_;
    int number_;
    std::string address_;
    std::vector<TransportEvent>& events_;
    const double& clock_;
    std::optional<TrafficBudget> budget_;
    TrafficCount& traffic_;
    FrameAssembler assembler_;
    FrameDeflater deflater_;
    FrameInflater inflater_;
    std::vector<std::uint8_t> pending_;   // frames sent since the last flush, not yet deflated
    std::vector<std::uint8_t> inflated_;  // the last piece received, inflated
    FrameAssembler inner_;                // the frames out of the inflated pieces
    bool sentHandshake_ = false;
    bool heardHandshake_ = false;
    std::vector<std::uint8_t> readBuffer_;
    std::deque<std::vector<std::uint8_t>> writes_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool closed_ = false;        // no more events, no more reads
    bool socketClosed_ = false;  // nothing more can be sent
    bool closeWhenFlushed_ = false;
    bool aborted_ = false;       // closed hard: pending writes are dropped
};
