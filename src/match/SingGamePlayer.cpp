#include "match/SingGamePlayer.h"

#include "model/SoundPlayer.h"
#include "model/PlayerName.h"
#include "match/SinGameManeger.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr char kFoulInvoke[] = "FoulStrike";

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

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

void SingGamePlayer::ApplySafeArea() {
    if (RectTransform* area = panelSafeArea.Get()) SafeArea::Fit(*area, canvas.Get());
}

void SingGamePlayer::UpdatePlayerUI() {
    if (Text* human = playerNameTexts[0].Get()) human->text = gameObject().name;
    if (Text* computer = playerNameTexts[1].Get()) computer->text = kComputerName;
}

void SingGamePlayer::AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike) {
    for (int seat = 0; seat < kSeats; ++seat) MarkSeat(seat, false, false);
    if (passedId >= 0 && passedId < kSeats) {
        MarkSeat(passedId, true, redInHole);
    } else {
        Log::Warn("The game screen has no seat {} to mark; no turn is shown", passedId);
    }
    SetShown(foulStrikeText, foulStrike);
    if (!foulStrike) return;
    // A newer foul restarts the clock, so its notice gets its full time on screen.
    CancelInvoke(kFoulInvoke);
    Invoke([this] { FoulStrike(); }, kFoulSeconds, kFoulInvoke);
}

void SingGamePlayer::MarkSeat(int seat, bool strikesNext, bool queenWaits) {
    GameObject* panel = players[static_cast<size_t>(seat)].Get();
    if (!panel) return;
    if (UiImage* marker = panel->GetComponentInChildren<UiImage>(true))
        marker->color = strikesNext ? Color::Red() : Color::White();
    if (Transform* queen = panel->transform().Find(kQueenMarker)) queen->gameObject().SetActive(queenWaits);
}

void SingGamePlayer::FoulStrike() { SetShown(foulStrikeText, false); }

void SingGamePlayer::OnGameEnds(int player) {
    SetShown(dialogePanel, true);
    SetShown(gameEndImage, true);
    PanelSounds();
    if (Text* t = gameEndWinner.Get()) t->text = player == 0 ? kWon : kLost;
}

void SingGamePlayer::Yes() {
    // One way out: a second press while the menu loads would only restart the load.
    if (leaving_) return;
    if (!app().Scenes().Has(lobbyScene)) {
        Log::Error("The match cannot return to the menu: '{}' is not a known scene", lobbyScene);
        return;
    }
    app().time.timeScale = 1;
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

void SingGamePlayer::PanelSounds() { PlaySound(app(), "DialogButtons", 0.2f); }

void SingGamePlayer::Settings() { PlaySound(app(), "ButtonClick", 0.1f); }
