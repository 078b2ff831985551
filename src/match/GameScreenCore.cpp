#include "match/GameScreenCore.h"

#include "model/SoundPlayer.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr char kFoulInvoke[] = "FoulStrike";
constexpr char kNoticeInvoke[] = "HideNotice";

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

App& GameScreenCore::ScreenApp() { return ScreenComponent().app(); }

void GameScreenCore::ApplySafeArea() {
    if (RectTransform* area = panelSafeArea.Get()) SafeArea::Fit(*area, canvas.Get());
}

void GameScreenCore::ShowName(int seat, const std::string& name) {
    if (seat < 0 || static_cast<size_t>(seat) >= playerNameTexts.size()) {
        Log::Warn("The game screen has no name line for seat {}", seat);
        return;
    }
    if (Text* t = playerNameTexts[static_cast<size_t>(seat)].Get()) t->text = name;
}

void GameScreenCore::MarkTurn(int seats, int passedId, bool redInHole, bool foulStrike) {
    for (int seat = 0; seat < seats; ++seat) MarkSeat(seat, false, false);
    if (passedId >= 0 && static_cast<size_t>(passedId) < players.size()) {
        MarkSeat(passedId, true, redInHole);
    } else {
        Log::Warn("The game screen has no seat {} to mark; no turn is shown", passedId);
    }
    SetShown(foulStrikeText, foulStrike);
    if (!foulStrike) return;
    // A newer foul restarts the clock, so its notice gets its full time on screen.
    Component& self = ScreenComponent();
    self.CancelInvoke(kFoulInvoke);
    self.Invoke([this] { FoulStrike(); }, kFoulSeconds, kFoulInvoke);
}

void GameScreenCore::MarkSeat(int seat, bool strikesNext, bool queenWaits) {
    if (seat < 0 || static_cast<size_t>(seat) >= players.size()) return;
    GameObject* panel = players[static_cast<size_t>(seat)].Get();
    if (!panel) return;
    if (UiImage* marker = panel->GetComponentInChildren<UiImage>(true))
        marker->color = strikesNext ? Color::Red() : Color::White();
    if (Transform* queen = panel->transform().Find(kQueenMarker)) queen->gameObject().SetActive(queenWaits);
}

void GameScreenCore::TakeScore(const MatchState& after, int striker, int seats) {
    score_.Update(after, striker);
    ShowScore(seats);
}

void GameScreenCore::ShowScore(int seats) {
    for (int seat = 0; seat < seats && static_cast<size_t>(seat) < scoreTexts.size(); ++seat)
        if (Text* t = scoreTexts[static_cast<size_t>(seat)].Get()) t->text = score_.Line(seat);
}

void GameScreenCore::ShowNotice(const std::string& text) {
    if (Text* t = noticeText.Get()) t->text = text;
    GameObject* panel = noticePanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    // A newer notice gets its full time on screen.
    Component& self = ScreenComponent();
    self.CancelInvoke(kNoticeInvoke);
    self.Invoke([this] { HideNotice(); }, kNoticeSeconds, kNoticeInvoke);
}

void GameScreenCore::HideNotice() { SetShown(noticePanel, false); }

void GameScreenCore::FoulStrike() { SetShown(foulStrikeText, false); }

void GameScreenCore::ShowEnd(bool won) {
    SetShown(dialogePanel, true);
    SetShown(gameEndImage, true);
    PanelSounds();
    if (Text* t = gameEndWinner.Get()) t->text = won ? kWon : kLost;
}

void GameScreenCore::ShowEndScore(int ownSeat, const std::string& others) {
    Text* t = gameEndScore.Get();
    if (!t) return;
    t->text = "You " + std::to_string(score_.Pocketed(ownSeat)) + " - " + std::to_string(score_.Pocketed(ownSeat + 1)) +
              " " + others;
    t->gameObject().SetActive(true);
}

void GameScreenCore::ResumeTime() { ScreenApp().time.timeScale = 1; }

void GameScreenCore::PanelSounds() { PlaySound(ScreenApp(), "DialogButtons", 0.2f); }

void GameScreenCore::Settings() { PlaySound(ScreenApp(), "ButtonClick", 0.1f); }
