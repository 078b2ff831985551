#pragma once
// Loopback ports for tests: one nothing listens on right now, and one held so that nothing can.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>

// Bound once by the system's choice and let go: for a server that must bind it itself, which
// must then cope with losing it to another process in the meantime.
inline std::uint16_t FreePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}

// A loopback port that refuses every connection for as long as the object lives: bound without
// address reuse and never listening, so no other process (a test running beside this one) can
// start listening there in the meantime.
class ClosedPort {
public:
    ClosedPort() {
        socket_.open(asio::ip::tcp::v4());
        socket_.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    }
    std::uint16_t Port() const { return socket_.local_endpoint().port(); }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
};
