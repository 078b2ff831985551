#pragma once
// The menu scene, "Assets/Scenes/Lobby": the audio player, the advert wrapper, the persistent
// hosting screen (settings, loading and unloading screens, training video, dialogs) and the main
// menu with its animator. Online hosting and joining are shown but switched off until networked
// play arrives.
//
// The menu animator's "AnimeInt" states:
//   0 "Start"       the title and the play button
//   1 "ChooseMode"  single player easy / hard, or play with friends (from the start panel)
//   1 "Joining"     from the sub menu, by its join button: every menu panel hidden while the
//                   hosting screen looks for the room over the menu
//   2 "SubMenu"     host a room for 2 or 4, or join one by its room ID
//   3 "BackToMain"  the choose-mode panel again (back key, dialogs closed)
//   9 "SignIn"      every menu panel hidden while the tunnel account form is up
class App;

namespace LobbyScene {

void Build(App& app);

// Names of the menu animator's states, by the "AnimeInt" values above.
inline constexpr const char* kStart = "Start";
inline constexpr const char* kChooseMode = "ChooseMode";
inline constexpr const char* kSubMenu = "SubMenu";
inline constexpr const char* kJoining = "Joining";
inline constexpr const char* kBackToMain = "BackToMain";
inline constexpr const char* kSignIn = "SignIn";

}  // namespace LobbyScene
