#pragma once
// The templates the lobby manager spawns on the host when a match scene has loaded, besides the
// camera system: the player spawn system and the two networked referees, named as NetplayContent
// says. The hand, striker and piece templates they spawn from are named in NetplayTemplates.
class App;

namespace NetRefereeTemplates {

void Register(App& app);

}  // namespace NetRefereeTemplates
