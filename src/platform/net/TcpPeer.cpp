#include "platform/net/TcpPeer.h"

TcpPeer::TcpPeer(asio::ip::tcp::socket socket, std::uint64_t serial, int number, std::vector<TransportEvent>& events,
                 const double& clock, std::optional<TrafficBudget> budget, TrafficCount& traffic,
                 std::span<const std::uint8_t> dictionary)
    : socket_(std::move(socket)),
      serial_(serial),
      number_(number),
      events_(events),
      clock_(clock),
      budget_(budget),
      traffic_(traffic),
      deflater_(dictionary),
      inflater_(dictionary),
      readBuffer_(16 * 1024) {
    asio::error_code ec;
    // Remote calls are small and latency matters more than packing them.
    socket_.set_option(asio::ip::tcp::no_delay(true), ec);
    auto endpoint = socket_.remote_endpoint(ec);
    address_ = ec ? std::string("unknown address") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

void TcpPeer::Start() { ReadMore(); }

void TcpPeer::Report(std::string reason, bool fault, bool keepWriting) {
    if (closed_) return;
    closed_ = true;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Disconnected;
    e.serial = serial_;
    e.number = number_;
    e.address = address_;
    e.reason = std::move(reason);
    e.fault = fault;
    events_.push_back(std::move(e));
    // A peer that only shut its sending side (a hello and a half-close) still gets the answer to
    // what it sent; the owner closes the socket once that has gone out.
    if (keepWriting) return;
    socketClosed_ = true;
    asio::error_code ec;
    socket_.close(ec);
}

void TcpPeer::ReadMore() {
    if (closed_) return;
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_), [this, self](const asio::error_code& ec, std::size_t n) {
        if (closed_) return;
        if (ec) {
            const bool eof = ec == asio::error::eof;
            Report(eof ? "closed by the peer" : ec.message(), false, eof);
            return;
        }
        traffic_.bytesReceived += n;
        assembler_.Push(std::span(readBuffer_.data(), n));
        std::vector<std::uint8_t> piece;
        while (assembler_.Next(piece)) {
            ++traffic_.framesReceived;
            if (!heardHandshake_) {
                heardHandshake_ = true;
                assembler_.SetMaxPayload(wire::kMaxDeflatedPiece);
                if (!Deliver(std::move(piece))) return;
                piece = {};
                continue;
            }
            if (const Status inflated = inflater_.Inflate(piece, inflated_); !inflated) {
                Report("sent " + inflated.Error(), true);
                return;
            }
            inner_.Push(inflated_);
            std::vector<std::uint8_t> payload;
            while (inner_.Next(payload)) {
                if (!Deliver(std::move(payload))) return;
                payload = {};
            }
            if (inner_.Failed()) {
                Report("sent, deflated, " + inner_.Error(), true);
                return;
            }
        }
        if (assembler_.Failed()) {
            Report(assembler_.Error(), true);
            return;
        }
        ReadMore();
    });
}

bool TcpPeer::Deliver(std::vector<std::uint8_t> payload) {
    if (budget_) {
        if (const Status spent = budget_->Spend(clock_, payload.size() + wire::kFrameHeaderBytes); !spent) {
            Report("traffic over budget: " + spent.Error(), true);
            return false;
        }
    }
    TransportEvent e;
    e.kind = TransportEvent::Kind::Frame;
    e.serial = serial_;
    e.number = number_;
    e.payload = std::move(payload);
    events_.push_back(std::move(e));
    return true;
}

void TcpPeer::Send(std::span<const std::uint8_t> payload) {
    if (socketClosed_ || closeWhenFlushed_) return;
    if (payload.empty() || payload.size() > wire::kMaxFramePayload) return;  // callers check; never send a frame the peer must refuse
    if (queuedBytes_ + pending_.size() + payload.size() > kMaxQueuedBytes) {
        Report("it does not read what we send (over " + std::to_string(kMaxQueuedBytes) + " bytes queued)", true);
        return;
    }
    if (!sentHandshake_) {
        sentHandshake_ = true;
        Queue(FrameAssembler::Frame(payload));
        return;
    }
    if (pending_.size() + wire::kFrameHeaderBytes + payload.size() > wire::kMaxInflatedPiece) Flush();
    const std::vector<std::uint8_t> frame = FrameAssembler::Frame(payload);
    pending_.insert(pending_.end(), frame.begin(), frame.end());
}

void TcpPeer::Flush() {
    if (pending_.empty() || socketClosed_) return;
    const std::vector<std::uint8_t> deflated = deflater_.Deflate(pending_);
    pending_.clear();
    if (deflated.empty()) {
        Report("could not deflate what we send it (out of memory)", true);
        return;
    }
    Queue(FrameAssembler::Frame(deflated));
}

void TcpPeer::Queue(std::vector<std::uint8_t> bytes) {
    queuedBytes_ += bytes.size();
    writes_.push_back(std::move(bytes));
    if (!writing_) WriteNext();
}

void TcpPeer::WriteNext() {
    if (writes_.empty()) {
        writing_ = false;
        if (closeWhenFlushed_) Close();
        return;
    }
    writing_ = true;
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writes_.front()), [this, self](const asio::error_code& ec, std::size_t n) {
        // What left the socket counts, whatever happens to the rest.
        traffic_.bytesSent += n;
        if (aborted_) {
            // Close() ran while this write was out: the buffers it used are only freed now.
            writing_ = false;
            writes_.clear();
            queuedBytes_ = 0;
            return;
        }
        if (ec) {
            writing_ = false;
            writes_.clear();
            queuedBytes_ = 0;
            if (closeWhenFlushed_ || closed_) {
                Close();
                return;
            }
            Report(ec.message(), false);
            return;
        }
        ++traffic_.framesSent;
        queuedBytes_ -= writes_.front().size();
        writes_.pop_front();
        WriteNext();
    });
}

void TcpPeer::Close() {
    closed_ = true;
    socketClosed_ = true;
    aborted_ = true;
    closeWhenFlushed_ = false;
    pending_.clear();
    if (!writing_) {
        writes_.clear();
        queuedBytes_ = 0;
    }
    asio::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    socket_.close(ec);
}

void TcpPeer::CloseAfterFlush() {
    Flush();
    if (!writing_ && writes_.empty()) {
        Close();
        return;
    }
    // Stop reading (nothing more is reported) but let the queued writes go out.
    closed_ = true;
    closeWhenFlushed_ = true;
}
