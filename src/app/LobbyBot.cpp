#include "app/LobbyBot.h"

#include "app/PeerWatch.h"
#include "model/HostingPanels.h"
#include "model/PlayerName.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

bool LobbyBot::Usable(const Handle<Button>& button) {
    Button* b = button.Get();
    return b && b->gameObject().ActiveInHierarchy() && b->IsInteractable();
}

void LobbyBot::CloseRoomDialog(GameObject& hosting) {
    // Once the room ID is out, the host closes the dialog that shows it, as a player does after
    // sharing it: it would cover the lobby and the match.
    Transform* open = hosting.transform().Find(HostingPanels::kRoomOpenImage);
    Transform* close = hosting.transform().Find(HostingPanels::kRoomIdDialogClose);
    if (!open || !open->gameObject().ActiveInHierarchy() || !close) return;
    if (Button* button = close->gameObject().GetComponent<Button>(); button && button->gameObject().ActiveInHierarchy()) button->Press();
}

void LobbyBot::PlayLobby(App& app, RoomPlayerCore& me) {
    // A name someone in the room already has: the bot picks another, as a person would.
    GameObject* rename = me.renamePanel.Get();
    const bool renameShown = rename && rename->ActiveInHierarchy();
    if (renameShown && !renameWasShown_ && me.nameInputField) {
        me.nameInputField->SetText(Name(app) + "-" + std::to_string(++renames_));
        me.ReName();
    }
    renameWasShown_ = renameShown;
    // Ready once the host took the name (the button comes alive then); start when the room lets.
    if (!readied_ && Usable(me.readyButton) && !me.IsReady.Value()) {
        readied_ = true;
        me.ReadyPressed();
    }
    if (!started_ && Usable(me.startGameButton)) {
        started_ = true;
        me.StartPressed();
    }
}

void LobbyBot::NewRoom() {
    readied_ = started_ = renameWasShown_ = false;
    renames_ = 0;
}

std::string LobbyBot::Name(App& app) {
    // The name it came with, short enough for a suffix within the host's length limit.
    if (stem_.empty()) stem_ = app.Prefs().GetString(PlayerName::kNameKey, "Bot").substr(0, 12);
    return stem_;
}
