#include "hosting/JoinLobbyMenu.h"

#include <cctype>

#include "frontend/AdsController.h"
#include "frontend/MainMenu.h"
#include "hosting/HostPluginAccess.h"
#include "hosting/RoomIdCodec.h"
#include "model/HostingScreen.h"
#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

JoinLobbyMenu::Statics& JoinLobbyMenu::S(App& app) { return app.Statics<Statics>(); }

NetworkManager* JoinLobbyMenu::Manager() const {
    return NetworkManager::LinkedOrSingleton(networkManeger.Get(), app());
}

void JoinLobbyMenu::SetAnimeInt(int value) {
    if (Animator* a = mainUiAnimator.Get()) a->SetInteger(MainMenu::kAnimeInt, value);
}

void JoinLobbyMenu::JoinLobby() {
    // A second press while the first waits would only join twice.
    if (IsInvoking("JoinAnimeEvent")) return;
    SetAnimeInt(kAnimeJoin);
    PlaySound(app(), "ButtonClose", 0.1f);
    Invoke([this] { JoinAnimeEvent(); }, kJoinDelay, "JoinAnimeEvent");
}

void JoinLobbyMenu::JoinFromField() {
    const std::string typed = ipAddressInputField ? ipAddressInputField->text() : std::string();
    if (!RoomIdCodec::ResolveJoin(typed, HostPluginAccess::Tunnel(app()))) {
        Log::Info("The room ID typed ({} characters) is refused at the field", typed.size());
        if (Text* reason = reasonText.Get()) reason->text = kNotARoomId;
        if (InputField* field = ipAddressInputField.Get()) field->ActivateInputField();
        PlaySound(app(), "BackPressed", 0.1f);
        return;
    }
    if (Text* reason = reasonText.Get()) reason->text.clear();
    JoinLobby();
}

void JoinLobbyMenu::JoinAnimeEvent() {
    HostingScreen* screen = HostingScreen::Of(app());
    if (screen) screen->LobbySearchShow();
    AdsController::ShowInterstitial(app());
    std::string typed = ipAddressInputField ? ipAddressInputField->text() : std::string();
    std::optional<JoinAddress> address = RoomIdCodec::ResolveJoin(typed, HostPluginAccess::Tunnel(app()));
    if (!address) {
        // The entry is the player's own typing: its length says enough without echoing it.
        Log::Warn("The room ID typed ({} characters) names no room", typed.size());
        WrongIp();
        return;
    }
    NetworkManager* manager = Manager();
    if (!manager) {
        Log::Error("A room cannot be joined: this scene has no lobby manager");
        WrongIp();
        return;
    }
    if (manager->isNetworkActive()) {
        Log::Warn("A room is not joined: this peer already hosts or joins one");
        if (screen) screen->LobbySearchClose();
        return;
    }
    HostingScreen::S(app()).joinedRoomId = typed;
    manager->StartClient(address->host, address->port);
}

bool JoinLobbyMenu::FieldTakes(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']';
}

void JoinLobbyMenu::WrongIp() {
    if (HostingScreen* screen = HostingScreen::Of(app())) {
        screen->LobbySearchClose();
        screen->ActiveDialogePanel();
    }
    // Back where the ID was typed, with the typing kept, so it can be corrected.
    SetAnimeInt(MainMenu::kOption2);
}
