/*
 * Keeps one plugin, one settings object and one reply mailbox per App, the settings and mailbox
 * made on first request. Plugin and UsePlugin both end in Install, which hands over the saved
 * token before telling subscribers.
 */
#include "hosting/HostPluginAccess.h"

#include <string>

#include "hosting/DesktopHostPlugin.h"
#include "hosting/PluginReplies.h"
#include "hosting/signin/SavedToken.h"
#include "platform/core/App.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Preferences.h"

HostPluginAccess::Statics& HostPluginAccess::S(App& app) { return app.Statics<Statics>(); }

const TunnelSettings& HostPluginAccess::Tunnel(App& app) {
    auto& s = S(app);
    if (!s.tunnel) s.tunnel = TunnelSettings::Read(BuildSettings::Of(app));
    return *s.tunnel;
}

HostPlugin* HostPluginAccess::Plugin(App& app) {
    auto& s = S(app);
    if (!s.pluginLookedUp) {
        // Set before the plugin is made, so a null result is remembered and a subscriber calling
        // Plugin during Install doesn't make a second one.
        s.pluginLookedUp = true;
        s.plugin = DesktopHostPlugin::ForSettings(Tunnel(app));
        Install(app);
    }
    return s.plugin.get();
}

void HostPluginAccess::UsePlugin(App& app, std::shared_ptr<HostPlugin> plugin) {
    auto& s = S(app);
    // Counts as the lookup even for null, so Plugin won't later replace the given choice with one
    // from the settings.
    s.pluginLookedUp = true;
    s.plugin = std::move(plugin);
    Install(app);
}

void HostPluginAccess::Install(App& app) {
    HostPlugin* plugin = S(app).plugin.get();
    // A player who signed in on an earlier run hosts with that token, before any tunnel opens.
    if (plugin)
        if (std::optional<std::string> token = SavedToken::Load(app.Prefs().DataDir())) plugin->configure(*token);
    // Raised for a null plugin too, so subscribers must cope with having none.
    S(app).onInstalled.Raise();
}

PluginReplies& HostPluginAccess::Replies(App& app) {
    auto& s = S(app);
    if (!s.replies) s.replies = PluginReplies::Create();
    return *s.replies;
}
