/*
 * Steps a scripted drop and return through stages, one Update at a time. The turn event only moves
 * Playing to Dropping; Update then closes the connection, waits in Away, enters the room again and
 * ends in Back, which nothing leaves, so a component drops its connection once. It shares
 * comingBack with the watcher: while that is set, a lost-connection panel does not end the peer's
 * stay.
 */
#include "app/PeerComeback.h"

#include <cstdio>

#include "app/NetPeer.h"
#include "app/PeerWatch.h"
#include "hosting/JoinLobbyMenu.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/Button.h"
#include "shot/Pieces.h"

bool PeerComeback::Playing(App& app) {
    GameObject* local = app.Service<NetworkClient>().LocalPlayer();
    auto* player = local ? local->GetComponent<GamePlayerCore>() : nullptr;
    GameObject* ui = player ? player->gameUI.Get() : nullptr;
    if (!ui || !ui->ActiveInHierarchy()) return false;
    // Nothing of the way in left over the board.
    GameObject* hosting = app.FindWithTag(HostingPanels::kTag);
    for (const char* panel : HostingPanels::kWayIn)
        if (Transform* o = hosting ? hosting->transform().Find(panel) : nullptr; o && o->gameObject().ActiveInHierarchy())
            return false;
    // One piece not yet destroyed is enough; pieces already marked destroyed do not count as a
    // board.
    for (auto* p : app.FindObjectsOfType<Pieces>())
        if (!p->gameObject().Destroyed()) return true;
    return false;
}

void PeerComeback::OnEnable() {
    match_ += GamePlayerCore::S(app()).onTurnShown.Subscribe([this](const GamePlayerCore::TurnShown& turn) {
        // Dropped from the frame loop, not from within the message that brought the turn.
        if (stage_ == Stage::Playing && turn.yours && !turn.restored) stage_ = Stage::Dropping;
    });
}

void PeerComeback::OnDisable() { match_.Clear(); }

void PeerComeback::Update() {
    PeerWatch* w = watch.Get();
    NetworkClient& client = app().Service<NetworkClient>();
    switch (stage_) {
        case Stage::Playing:
        case Stage::Back: return;
        case Stage::Dropping:
            // Raised before the drop, so the watcher already knows when the lost-connection panel
            // appears.
            if (w) w->comingBack = true;
            Log::Info("Dropping the connection in this player's own turn, to come back in {} s", cmd.rejoinAfter);
            client.Drop();
            droppedAt_ = Clock::now();
            stage_ = Stage::Away;
            return;
        case Stage::Away: {
            // Measured on the steady clock, so the game's speed setting does not shorten or
            // stretch the wait.
            if (Clock::now() - droppedAt_ < std::chrono::duration<double>(cmd.rejoinAfter)) return;
            // EnterRoom uses the hosting screen without a null check when hosting, so the stage
            // stays Away until the whole menu is there.
            if (!HostingScreen::Of(app()) || !app().FindObjectOfType<JoinLobbyMenu>() || !PeerWatch::OnMainMenu(app())) return;
            // The lost-connection panel's OK, as a player reads it before joining again.
            GameObject* hosting = app().FindWithTag(HostingPanels::kTag);
            Transform* lost = hosting ? hosting->transform().Find(HostingPanels::kConnectionLostOk) : nullptr;
            if (Button* ok = lost ? lost->gameObject().GetComponent<Button>() : nullptr; ok && lost->gameObject().ActiveInHierarchy())
                ok->Press();
            // A failed entry leaves the stage at Away, and the next frame tries again.
            if (!NetPeer::EnterRoom(app(), cmd)) return;
            connected_ = false;
            stage_ = Stage::Joining;
            return;
        }
        case Stage::Joining:
            // Only the first connected frame sets the start time, so the figure printed below
            // covers everything from connecting to the first frame of play.
            if (!connected_ && client.connected()) {
                connected_ = true;
                connectedAt_ = Clock::now();
            }
            if (!connected_ || !Playing(app())) {
                if (!client.active() && connected_) stage_ = Stage::Back;  // refused: its panel says why
                return;
            }
            stage_ = Stage::Back;
            if (w) w->comingBack = false;
            std::fprintf(stderr, "carrom: back in the match %.0f ms after reconnecting\n",
                         std::chrono::duration<double, std::milli>(Clock::now() - connectedAt_).count());
            return;
    }
}
