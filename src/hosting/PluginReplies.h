#pragma once
// Where the plugin's three callbacks leave their values for the main loop: the hosting screen
// polls roomId and chatLine every frame, the sign-in polls browse.
//
// Shared-owned, because a callback can outlive the screen that asked for it (the tunnel answers
// after the player left the menu): a callback holds the replies weakly and drops a value nobody
// waits for any more.
#include <memory>
#include <string>

#include "hosting/HostPlugin.h"
#include "hosting/PluginReply.h"

// The values of onBrowseComplete; pPassword and pToken are secrets and never logged.
struct BrowseResult {
    int result = 0;
    std::string pName;
    std::string pEmail;
    std::string pPassword;
    std::string pToken;
};

class PluginReplies : public std::enable_shared_from_this<PluginReplies> {
public:
    static std::shared_ptr<PluginReplies> Create() { return std::make_shared<PluginReplies>(); }

    PluginReply<std::string> roomId;
    PluginReply<std::string> chatLine;
    PluginReply<BrowseResult> browse;

    // Callbacks for the plugin that post into these replies (from any thread).
    RoomIdCallback RoomIdCallbackInto();
    ChatCallback ChatCallbackInto();
    BrowserCallback BrowserCallbackInto();
};
