#pragma once
// Where the plugin's room ID callback leaves its answer for the main loop, which polls it every
// frame while a hosting waits (the sign-in has its own hand-over, SignInReply; the chat view is
// the game's own and hands its lines over on the main loop).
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

    // A callback for the plugin that posts into roomId (from any thread). Each one answers a new
    // request: what the callbacks of earlier ones post is dropped.
    RoomIdCallback RoomIdCallbackInto();
};
