#pragma once
// Where the hosting screen's panels sit: paths from the hosting screen's root object, the one
// tagged kTag. The lobby scene builds its objects under these names, and everyone who shows, hides
// or watches a panel (the hosting screen, the lobby manager, the match's way back to the menu,
// the headless peer's watcher) finds it by the same path, so a panel renamed or moved here is
// renamed or moved for all of them.
#include <array>
#include <string>
#include <string_view>

namespace HostingPanels {

// The tag of the hosting screen's root object.
inline constexpr char kTag[] = "PluginController";

inline constexpr char kCanvas[] = "Canvas";
inline constexpr char kSafeArea[] = "Canvas/Panel_SafeArea";

// The settings button, its panel, and the button that closes it.
inline constexpr char kSettingsButton[] = "Canvas/Panel_SafeArea/BTN_Settings";
inline constexpr char kSettingsPanel[] = "Canvas/Panel_SafeArea/Panel_Settings";
inline constexpr char kCloseSettings[] = "Canvas/Panel_SafeArea/BTN_Close_Settings";

// The training video and the panel over it when it ends.
inline constexpr char kVideo[] = "Canvas/Panel_SafeArea/Panel_Video";
inline constexpr char kVideoEnd[] = "Canvas/Panel_SafeArea/Panel_Video/Card/Face/Panel_VideoEnd";

// Message panels. A joiner's room ID that leads nowhere; the panel up while a joiner looks for its
// room; the match scene's wait for every player; the host gone; a joiner turned away because
// every place is taken or because the match is under way.
inline constexpr char kInvalidRoomId[] = "Canvas/Panel_SafeArea/Panel_InvalidRoomId";
inline constexpr char kLobbySearch[] = "Canvas/Panel_SafeArea/Panel_LobbyLoggingWait";
inline constexpr char kWaitForPlayers[] = "Canvas/Panel_SafeArea/Panel_Wait";
// Shown to a client whose own connection to the room was lost (silence, or the host heard
// nothing from it).
inline constexpr char kConnectionLost[] = "Canvas/Panel_SafeArea/Panel_ConnectionLost";
inline constexpr char kHostLeaving[] = "Canvas/Panel_SafeArea/Panel_HostLeaving";
inline constexpr char kRoomFull[] = "Canvas/Panel_SafeArea/Panel_RoomFull";
inline constexpr char kMatchStarted[] = "Canvas/Panel_SafeArea/Panel_MatchStarted";
// The OK buttons of the panels a peer answers to go on.
inline constexpr char kInvalidRoomIdOk[] = "Canvas/Panel_SafeArea/Panel_InvalidRoomId/Card/Face/BTN_Close";
inline constexpr char kHostLeavingOk[] = "Canvas/Panel_SafeArea/Panel_HostLeaving/Card/Face/BTN_Close";
inline constexpr char kConnectionLostOk[] = "Canvas/Panel_SafeArea/Panel_ConnectionLost/Card/Face/BTN_Close";

// The hosting dialog, its close button, and its images in the order of the hosting screen's
// dialogeImages.
inline constexpr char kRoomIdDialog[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog";
inline constexpr char kRoomIdDialogClose[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/BTN_Close";
inline constexpr char kWaitingImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_Waiting";
inline constexpr char kRoomOpenImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_RoomOpen";
inline constexpr char kHotsPotImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_HotsPot";
inline constexpr char kServerErrorImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_ServerError";
inline constexpr char kVersionErrorImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_VersionError";
inline constexpr char kCallFailedImage[] = "Canvas/Panel_SafeArea/Panel_RoomIdDialog/Card/Face/Image_CallFailed";
inline constexpr auto kDialogImages = std::to_array<const char*>(
    {kWaitingImage, kRoomOpenImage, kHotsPotImage, kServerErrorImage, kVersionErrorImage, kCallFailedImage});

// The tunnel account form.
inline constexpr char kSignIn[] = "Canvas/Panel_SafeArea/Panel_SignIn";

// The countdown before a networked match, the loading screen on the way into a match with its
// progress bar, and the curtain over the menu on the way back.
inline constexpr char kCountDown[] = "Canvas/Panel_SafeArea/Panel_CountDown";
inline constexpr char kLoadingScreen[] = "Canvas/Panel_SafeArea/Panel_LoadingScreen";
inline constexpr char kLoadingSlider[] = "Canvas/Panel_SafeArea/Panel_LoadingScreen/Slider";
inline constexpr char kUnLoadingScreen[] = "Canvas/Panel_SafeArea/Panel_UnLoadingScreen";
// The curtain's line: where the peer is going.
inline constexpr char kUnLoadingLine[] = "Canvas/Panel_SafeArea/Panel_UnLoadingScreen/Line";

// The panels of the way into a room (looking for it, the lost connection, loading, waiting for
// the players): none is left over the board once a player is back in its match.
inline constexpr auto kWayIn = std::to_array<const char*>({kLobbySearch, kConnectionLost, kLoadingScreen, kWaitForPlayers});

// Every path above, for whoever builds or checks the screen as a whole.
inline constexpr auto kAll = std::to_array<const char*>({
    kCanvas, kSafeArea, kSettingsButton, kSettingsPanel, kCloseSettings, kVideo, kVideoEnd,
    kInvalidRoomId, kLobbySearch, kWaitForPlayers, kHostLeaving, kConnectionLost, kRoomFull, kMatchStarted,
    kInvalidRoomIdOk, kHostLeavingOk, kConnectionLostOk, kRoomIdDialog, kRoomIdDialogClose, kWaitingImage, kRoomOpenImage,
    kHotsPotImage, kServerErrorImage, kVersionErrorImage, kCallFailedImage, kSignIn, kCountDown,
    kLoadingScreen, kLoadingSlider, kUnLoadingScreen, kUnLoadingLine,
});

// The object's own name: the last part of its path.
constexpr std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }
inline std::string Name(std::string_view path) { return std::string(NameOf(path)); }

}  // namespace HostingPanels
