#pragma once
// One player's connection through the tunnel: bytes from the outside go to the game's transport
// port on 127.0.0.1 and back, as they come. An end that finishes sending is passed on as a
// half-close, so a peer that says its last word still hears the reply; the connection closes
// once both directions are done or either fails, and shortly after the game has finished with
// it, whether or not the player ever finishes (an idle socket would otherwise hold two
// descriptors for ever).
//
// Lives on the plugin's thread; its pending operations keep it alive.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class LogThrottle;

class ForwardedConnection : public std::enable_shared_from_this<ForwardedConnection> {
public:
    // How long a player may go on after the game has finished with it: enough to read the
    // game's last words and close by itself.
    static constexpr std::chrono::milliseconds kGameGoneGrace{2000};

    // `unanswered` paces the lines about a game that cannot be reached, shared by every
    // connection of one tunnel.
    ForwardedConnection(asio::ip::tcp::socket outside, std::shared_ptr<LogThrottle> unanswered);

    // Connects to the game on 127.0.0.1 at `gamePort`, then pumps both ways.
    void Start(std::uint16_t gamePort);
    void Close();

    // Whether the game has answered the player on this connection (a word from the game before
    // the player said anything, such as its goodbye to a silent socket, is no answer). Until it
    // has, the connection may be anybody's idle socket, and the tunnel lets it go first when too
    // many pile up.
    bool ReachedGame() const { return reachedGame_; }
    bool Closed() const { return closed_; }

private:
    static constexpr std::size_t kBufferBytes = 16 * 1024;
    using Buffer = std::array<char, kBufferBytes>;

    void Pump(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, Buffer& buffer);
    void Finished(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to);
    void NoteReachedGame();

    asio::ip::tcp::socket outside_;
    asio::ip::tcp::socket game_;
    asio::steady_timer grace_;
    std::shared_ptr<LogThrottle> unanswered_;
    // Where the player really is, as the tunnel accepted it; the game sees only 127.0.0.1.
    std::string from_;
    Buffer toGame_{};
    Buffer toOutside_{};
    int directionsOpen_ = 2;
    bool playerSpoke_ = false;
    bool reachedGame_ = false;
    bool closed_ = false;
};
