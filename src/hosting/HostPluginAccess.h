#pragma once
// The App's host plugin and what goes with it: the plugin itself (made on first use from the
// build settings, or given by a test or a build that brings its own), the tunnel settings it was
// made from, and the mailbox its callbacks answer into. The hosting screen and its members, the
// join menu and the sign-in all reach the plugin here, so none of them needs the hosting screen
// to find it.
#include <memory>
#include <optional>

#include "platform/core/ClassEvent.h"
#include "hosting/tunnel/TunnelSettings.h"

class App;
class HostPlugin;
class PluginReplies;

class HostPluginAccess {
public:
    struct Statics {
        bool pluginLookedUp = false;
        // None where the settings turn the plugin off. Shared with the callbacks' replies, which
        // may outlive the hosting screen.
        std::shared_ptr<HostPlugin> plugin;
        std::shared_ptr<PluginReplies> replies;
        std::optional<TunnelSettings> tunnel;
        // A plugin has just been made or given, and the kept sign-in token handed to it: the
        // hosting screen attaches the views the plugin draws into.
        ClassEvent<HostPluginAccess> onInstalled;
    };
    static Statics& S(App& app);

    // Hosting and joining talk to this plugin from now on; null: no plugin, as when the settings
    // turn it off.
    static void UsePlugin(App& app, std::shared_ptr<HostPlugin> plugin);
    // The App's plugin (made from the build settings on first use), or null.
    static HostPlugin* Plugin(App& app);
    // The plugin made or given so far, without making one: null before the first use too.
    static HostPlugin* Current(App& app) { return S(app).plugin.get(); }
    // The tunnel settings of the build, read once.
    static const TunnelSettings& Tunnel(App& app);
    // Where the plugin's room ID callbacks leave their answers for the main loop.
    static PluginReplies& Replies(App& app);

private:
    static void Install(App& app);
};
