#pragma once
// A loopback port nothing listens on right now: bound once by the system's choice and let go.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>

inline std::uint16_t FreePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}
