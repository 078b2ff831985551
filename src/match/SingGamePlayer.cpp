#include "match/SingGamePlayer.h"

#include "match/SinGameManeger.h"
#include "model/PlayerName.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"

void SingGamePlayer::OnEnable() {
    ApplySafeArea();
    gameObject().name = app().Prefs().GetString(PlayerName::kNameKey);
    UpdatePlayerUI();
    if (subscriptions_.Empty()) {
        auto& referee = SinGameManeger::S(app());
        subscriptions_ += referee.OnDiskSpawnGamePlayer.Subscribe(
            [this](int seat, bool redInHole, bool foul) { AdjustNonPlayerDisplay(seat, redInHole, foul); });
        subscriptions_ += referee.GameEnds.Subscribe([this](int winner) { OnGameEnds(winner); });
    }
    pluginContoller = app().FindWithTag(kPluginControllerTag);
}

void SingGamePlayer::UpdatePlayerUI() {
    ShowName(kHumanSeat, gameObject().name);
    ShowName(1 - kHumanSeat, kComputerName);
}

void SingGamePlayer::AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike) {
    MarkTurn(kSeats, passedId, redInHole, foulStrike);
}

// The winner is a side; the human plays the white one, side 0.
void SingGamePlayer::OnGameEnds(int player) { ShowEnd(player == 0); }

void SingGamePlayer::Yes() {
    // One way out: a second press while the menu loads would only restart the load.
    if (leaving_) return;
    if (!app().Scenes().Has(lobbyScene)) {
        Log::Error("The match cannot return to the menu: '{}' is not a known scene", lobbyScene);
        return;
    }
    ResumeTime();
    ShowUnLoadingScreen();
    leaving_ = app().Scenes().LoadSceneAsync(lobbyScene) != nullptr;
}

void SingGamePlayer::ShowUnLoadingScreen() {
    GameObject* host = pluginContoller.Get();
    if (!host) return;
    if (Transform* curtain = host->transform().Find(kUnLoadingScreen)) {
        curtain->gameObject().SetActive(true);
        return;
    }
    Log::Warn("The front end's '{}' has no '{}'", host->name, kUnLoadingScreen);
}
