#pragma once
// Where two of the plugin's callbacks leave their values for the main loop: the hosting screen
// polls roomId and chatLine every frame (the sign-in has its own hand-over, SignInReply).
//
// Shared-owned, because a callback can outlive the screen that asked for it (the tunnel answers
// after the player left the menu): a callback holds the replies weakly and drops a value nobody
// waits for any more.
#include <memory>
#include <string>

#include "hosting/HostPlugin.h"
#include "hosting/PluginReply.h"

class PluginReplies : public std::enable_shared_from_this<PluginReplies> {
public:
    static std::shared_ptr<PluginReplies> Create() { return std::make_shared<PluginReplies>(); }

    PluginReply<std::string> roomId;
    PluginReply<std::string> chatLine;

    // Callbacks for the plugin that post into these replies (from any thread). Each room ID
    // callback answers a new request: what the callbacks of earlier ones post is dropped.
    RoomIdCallback RoomIdCallbackInto();
    ChatCallback ChatCallbackInto();
};
