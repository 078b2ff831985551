#include "match/SingGamePlayer.h"

#include "match/SinGameManeger.h"
#include "model/HostingPanels.h"
#include "model/PlayerName.h"
#include "model/SoloChoices.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

void SingGamePlayer::OnEnable() {
    ApplySafeArea();
    gameObject().name = app().Prefs().GetString(PlayerName::kNameKey);
    UpdatePlayerUI();
    if (subscriptions_.Empty()) {
        Subscribe();
        // The human opens every match: shown from the start, not only once a strike has passed.
        MarkTurn(kSeats, kHumanSeat, false, false);
        ShowScore(kSeats);
        ShowNotice(news_.TurnLine(kHumanSeat, false));
    }
    pluginContoller = app().FindWithTag(HostingPanels::kTag);
}

void SingGamePlayer::Subscribe() {
    auto& referee = SinGameManeger::S(app());
    subscriptions_ += referee.OnDiskSpawnGamePlayer.Subscribe(
        [this](int seat, bool redInHole, bool foul) { AdjustNonPlayerDisplay(seat, redInHole, foul); });
    subscriptions_ += referee.GameEnds.Subscribe([this](int winner) { OnGameEnds(winner); });
    subscriptions_ += referee.ScoreChanged.Subscribe([this](const MatchState& s) { latest_ = s; });
    subscriptions_ += referee.PiecePocketed.Subscribe([this](int code) {
        if (auto kind = KindOfCode(code)) news_.Pocketed(*kind);
    });
    subscriptions_ += referee.RespawnPiece.Subscribe([this](int code) {
        if (auto kind = KindOfCode(code)) news_.PutBack(*kind);
    });
    subscriptions_ += referee.TurnTimedOut.Subscribe([this](int) { news_.TimedOut(); });
}

void SingGamePlayer::UpdatePlayerUI() {
    ShowName(kHumanSeat, gameObject().name);
    ShowName(1 - kHumanSeat, SoloChoices::Of(app()).practice ? kPracticeBlackName : kComputerName);
}

void SingGamePlayer::AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike) {
    MarkTurn(kSeats, passedId, redInHole, foulStrike);
    TakeScore(latest_, striker_, kSeats);
    ShowNotice(news_.Close(striker_, passedId, foulStrike, turnStart_, latest_));
    turnStart_ = latest_;
    striker_ = passedId;
}

// The winner is a side; the human plays the white one, side 0.
void SingGamePlayer::OnGameEnds(int player) {
    TakeScore(latest_, striker_, kSeats);
    HideNotice();
    ShowEnd(player == 0);
    ShowEndScore(kHumanSeat, kComputerName);
}

void SingGamePlayer::Update() {
    if (!SoloChoices::Of(app()).practice) return;
    for (char c : Input::Of(app()).InputString())
        if (c == kResetKey || c == kResetKey - 'a' + 'A') {
            PlayAgain();
            return;
        }
}

void SingGamePlayer::Yes() {
    if (Leave(lobbyScene, "return to the menu")) ShowUnLoadingScreen();
}

void SingGamePlayer::PlayAgain() { Leave(matchScene, "start again"); }

bool SingGamePlayer::Leave(const std::string& scene, const char* what) {
    // One way out: a second press while the next scene loads would only restart the load.
    if (leaving_) return false;
    if (!app().Scenes().Has(scene)) {
        Log::Error("The match cannot {}: '{}' is not a known scene", what, scene);
        return false;
    }
    ResumeTime();
    leaving_ = app().Scenes().LoadSceneAsync(scene) != nullptr;
    return leaving_;
}

void SingGamePlayer::ShowUnLoadingScreen() {
    GameObject* host = pluginContoller.Get();
    if (!host) return;
    if (Transform* curtain = host->transform().Find(HostingPanels::kUnLoadingScreen)) {
        curtain->gameObject().SetActive(true);
        return;
    }
    Log::Warn("The front end's '{}' has no '{}'", host->name, HostingPanels::kUnLoadingScreen);
}
