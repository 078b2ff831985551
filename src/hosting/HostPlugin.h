#pragma once
// The host plugin as the game sees it: it publishes the host's game port through a tunnel, draws
// the chat button and window, and shows the sign-in page. The operations keep the names the
// phone's plugin gives them, so the hosting screen reads the same on every platform.
//
// The room ID and browser callbacks run on the plugin's own thread, never on the main loop: such a
// callback must only store its values and set a flag (see PluginReplies), which the main loop
// polls. The chat callback is the exception: the chat view is the game's own window, which calls
// it on the main loop, once for each line as it is sent.
#include <cstdint>
#include <functional>
#include <string>

// The tunnel's public address ("0" + domain suffix + ":" + port), or one of the error texts below.
using RoomIdCallback = std::function<void(const std::string& roomId)>;
// A chat line the local user sent; called on the main loop.
using ChatCallback = std::function<void(const std::string& msgRecv)>;
// result 1: signed in, with the account's values; 2: no account, use a built-in token; others ignored.
using BrowserCallback = std::function<void(int result, const std::string& pName, const std::string& pEmail,
                                           const std::string& pPassword, const std::string& pToken)>;

class HostPlugin {
public:
    // Replies of getRoomId that are no address.
    static constexpr char kHotsPot[] = "HotsPot";
    static constexpr char kServerError[] = "Server Error";
    static constexpr char kVersionError[] = "VersionError";

    virtual ~HostPlugin() = default;

    // Later tunnels authenticate with `token`; it is a secret and never logged.
    virtual void configure(const std::string& token) = 0;
    // Starts the tunnel and calls `callback` exactly once with its address or an error text.
    // Returns false when the call itself fails (no callback follows).
    virtual bool getRoomId(RoomIdCallback callback) = 0;
    // Closes the tunnel and everything it forwards; nothing is accepted once it returns.
    virtual void closeServer() = 0;

    virtual void showChatView(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                              ChatCallback callback) = 0;
    virtual void orientationChanged(std::int32_t buttonSize, std::int32_t leftMargin, std::int32_t topMargin,
                                    ChatCallback callback) = 0;
    virtual void closeChatView() = 0;
    virtual void closeOnSceneChange() = 0;
    virtual void msgRecv(const std::string& name, const std::string& message) = 0;
    virtual void showWebView(const std::string& address, std::int32_t pixelShift, BrowserCallback callback) = 0;

    // The local port the tunnel forwards to: the host's transport port. May be told after
    // getRoomId (the transport binds only once the room is open); connections that arrive before
    // it is known are turned away.
    virtual void SetGamePort(std::uint16_t port) = 0;
};
