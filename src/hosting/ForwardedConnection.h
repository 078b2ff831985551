#pragma once
// One player's connection through the tunnel: bytes from the outside go to the game's transport
// port on 127.0.0.1 and back, as they come. An end that finishes sending is passed on as a
// half-close, so a peer that says its last word still hears the reply; the connection closes
// once both directions are done or either fails.
//
// Lives on the plugin's thread; its pending operations keep it alive.
#include <asio/ip/tcp.hpp>

#include <array>
#include <cstdint>
#include <memory>

class ForwardedConnection : public std::enable_shared_from_this<ForwardedConnection> {
public:
    explicit ForwardedConnection(asio::ip::tcp::socket outside);

    // Connects to the game on 127.0.0.1 at `gamePort`, then pumps both ways.
    void Start(std::uint16_t gamePort);
    void Close();

private:
    static constexpr std::size_t kBufferBytes = 16 * 1024;
    using Buffer = std::array<char, kBufferBytes>;

    void Pump(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, Buffer& buffer);
    void Finished(asio::ip::tcp::socket& to);

    asio::ip::tcp::socket outside_;
    asio::ip::tcp::socket game_;
    Buffer toGame_{};
    Buffer toOutside_{};
    int directionsOpen_ = 2;
    bool closed_ = false;
};
