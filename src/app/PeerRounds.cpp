#include "app/PeerRounds.h"

#include "app/NetPeer.h"
#include "app/PeerWatch.h"
#include "model/HostingPanels.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkManager.h"
#include "platform/ui/Button.h"

namespace {

// The button on `o` while the player can see and press it.
Button* Pressable(GameObject* o) {
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && o->ActiveInHierarchy() && b->IsInteractable() ? b : nullptr;
}

// The button `name` (under the panel `within`) of `root` while the player can see and press it.
Button* Pressable(GameObject* root, const char* name, const char* within = "") {
    return Pressable(PeerWatch::FindDeep(root, name, within));
}

// The hosting screen's button at `path` while the player can see and press it.
Button* HostingButton(App& app, const char* path) {
    GameObject* root = app.FindWithTag(HostingPanels::kTag);
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return Pressable(t ? &t->gameObject() : nullptr);
}

}  // namespace

bool PeerRounds::Done() const {
    const PeerWatch* w = watch.Get();
    if (!w || !w->Finished()) return false;
    if (w->ExitCode() != 0) return true;
    return round_ >= cmd.rounds && stage_ == Stage::Playing && !PlayAgainChoice();
}

void PeerRounds::Update() {
    PeerWatch* w = watch.Get();
    if (!w) return;
    switch (stage_) {
        case Stage::Playing:
            if (!w->Finished() || w->ExitCode() != 0) return;
            framesWaited_ = 0;
            if (PlayAgainChoice()) {
                stage_ = Stage::PlayingAgain;
                menusBefore_ = w->MenusReached();
                return;
            }
            if (round_ >= cmd.rounds) return;
            stage_ = Stage::Leaving;
            return;
        case Stage::Leaving: Leave(); return;
        case Stage::Entering: Rejoin(); return;
        case Stage::PlayingAgain: PlayAgain(); return;
    }
}

Button* PeerRounds::PlayAgainChoice() const {
    if (playedAgain_ >= cmd.playAgain) return nullptr;
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    auto* player = local ? local->GetComponent<GamePlayerCore>() : nullptr;
    GameObject* end = player ? player->gameEndImage.Get() : nullptr;
    return end && end->ActiveInHierarchy() ? Pressable(end, "BTN_PlayAgain") : nullptr;
}

void PeerRounds::PlayAgain() {
    PeerWatch& w = *watch.Get();
    // The watcher follows the room's next match: this peer is back in the lobby.
    if (!w.Finished()) {
        ++playedAgain_;
        stage_ = Stage::Playing;
        return;
    }
    // The room ended instead (the host went to the menu): this room is over as any other.
    if (w.MenusReached() > menusBefore_) {
        playedAgain_ = cmd.playAgain;
        stage_ = Stage::Playing;
        return;
    }
    // A person reads the card before choosing, and the last news reaches everybody meanwhile.
    if (++framesWaited_ < kFramesBeforeLeaving) return;
    if (Button* again = PlayAgainChoice()) again->Press();
}

Button* PeerRounds::HostLeavingOk() const { return HostingButton(app(), HostingPanels::kHostLeavingOk); }

Button* PeerRounds::WayOut() const {
    GameObject* local = app().Service<NetworkClient>().LocalPlayer();
    if (auto* player = local ? local->GetComponent<GamePlayerCore>() : nullptr)
        for (GameObject* dialog : {player->gameEndImage.Get(), player->playerLeftImage.Get()})
            if (dialog && dialog->ActiveInHierarchy())
                if (Button* yes = Pressable(dialog, "BTN_Yes")) return yes;
    return HostLeavingOk();
}

void PeerRounds::Leave() {
    PeerWatch& w = *watch.Get();
    if (w.MenusReached() > menusBefore_) {
        if (Button* ok = HostLeavingOk()) ok->Press();
        ++round_;
        w.NewRoom();
        Enter();
        return;
    }
    // A person reads the dialog before leaving; the others' last news goes out meanwhile.
    if (++framesWaited_ < kFramesBeforeLeaving) return;
    if (Button* out = WayOut()) {
        out->Press();
        return;
    }
    // Nothing on the screen leads out (it should not happen): leave the room all the same.
    if (framesWaited_ == kFramesBeforeStopping)
        if (NetworkManager* m = NetworkManager::Singleton(app()); m && m->isNetworkActive()) m->StopHost();
}

void PeerRounds::Enter() {
    menusBefore_ = watch->MenusReached();
    framesWaited_ = 0;
    if (cmd.host != 0) {
        NetPeer::EnterRoom(app(), cmd);
        stage_ = Stage::Playing;
        return;
    }
    // The host may not be back yet: its room ID leads nowhere until it is.
    watch->quietInvalidRoom = true;
    enteringSince_ = Clock::now();
    nextTry_ = enteringSince_;
    trying_ = false;
    stage_ = Stage::Entering;
}

void PeerRounds::Rejoin() {
    PeerWatch& w = *watch.Get();
    // In once the host gave this peer its room player (a room still in its match lets a newcomer
    // connect, then refuses it).
    if (app().Service<NetworkClient>().LocalPlayer() != nullptr) {
        w.quietInvalidRoom = false;
        stage_ = Stage::Playing;
        return;
    }
    const auto now = Clock::now();
    if (now - enteringSince_ > std::chrono::duration<double>(kRejoinSeconds)) {
        // The next room ID that leads nowhere is told and ends the run.
        w.quietInvalidRoom = false;
        stage_ = Stage::Playing;
        return;
    }
    if (Button* ok = HostingButton(app(), HostingPanels::kInvalidRoomIdOk)) {
        ok->Press();
        trying_ = false;
        nextTry_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kRejoinPause));
        return;
    }
    if (trying_ || now < nextTry_) return;
    trying_ = NetPeer::EnterRoom(app(), cmd);
}
