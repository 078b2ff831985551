#include "netplay/GamePlayerCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/HostingScreen.h"
#include "match/WaitingLine.h"
#include "model/PlayerName.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/NetRefereeCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/PlayAgainLine.h"
#include "netplay/RejoinTicket.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shot/PlayerSetup.h"

namespace {

void SetShown(const Handle<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}

bool IsShown(const Handle<GameObject>& o) {
    const GameObject* g = o.Get();
    return g && g->activeSelf();
}

}  // namespace

GamePlayerCore::Statics& GamePlayerCore::S(App& app) { return app.Statics<Statics>(); }

NetworkManegerLobby* GamePlayerCore::Room() {
    if (!room_) room_ = NetworkManegerLobby::Of(app());
    return room_.Get();
}

void GamePlayerCore::SetDisplayName(const std::string& name) {
    if (!app().Service<NetworkServer>().active()) {
        Log::Warn("SetDisplayName called where no server is active");
        return;
    }
    displayName = name;
}

void GamePlayerCore::SetSeat(int seatNumber) {
    if (!app().Service<NetworkServer>().active()) {
        Log::Warn("SetSeat called where no server is active");
        return;
    }
    if (seatNumber < 0 || seatNumber >= seats_) {
        Log::Error("A match of {} seats has no seat {}", seats_, seatNumber);
        return;
    }
    seat = seatNumber;
}

GamePlayerCore* GamePlayerCore::LocalCopy() {
    if (isLocalPlayer()) return this;
    NetworkManegerLobby* room = Room();
    if (!room) return nullptr;
    for (const auto& h : room->GameList(seats_))
        if (GamePlayerCore* p = h.Get(); p && p->isLocalPlayer()) return p;
    return nullptr;
}

void GamePlayerCore::UpdateNonPlayerUI() {
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->UpdateNonPlayerUI();
    NetworkManegerLobby* room = Room();
    if (!room) return;
    const auto& list = room->GameList(seats_);
    const int n = static_cast<int>(list.size());
    const int own = seat.Value();
    // By each player's own seat once it has one: after a departure the list is shorter than the
    // seats and its positions no longer say them.
    for (int i = 0; i < n; ++i)
        if (GamePlayerCore* p = list[static_cast<std::size_t>(i)].Get()) {
            const int s = p->seat.Value() >= 0 ? p->seat.Value() : n - 1 - i;
            ShowName(s, s == own ? kYou : p->displayName.Value());
        }
    for (int s : computerSeats_) ShowName(s, kComputer);
    ShowSideTags();
    const std::vector<std::string> names = SeatNames();
    seenNames_.resize(names.size());
    for (std::size_t s = 0; s < names.size(); ++s)
        if (!names[s].empty() && names[s] != kLoading) seenNames_[s] = names[s];
}

// Even those who left: the counts are of the whole match.
std::string GamePlayerCore::OthersOnTheEndCard(int ownSeat) const {
    std::string others;
    for (std::size_t s = 0; s < seenNames_.size(); ++s)
        if (static_cast<int>(s) % 2 != ownSeat % 2 && !seenNames_[s].empty())
            others += (others.empty() ? "" : " and ") + seenNames_[s];
    if (!others.empty()) return others;
    return seats_ == 2 ? "Opponent" : "Opponents";
}

void GamePlayerCore::NameWhoLeft() {
    Text* line = playerLeftText.Get();
    if (!line) return;
    const std::vector<std::string> now = SeatNames();
    std::vector<std::string> gone;
    for (std::size_t s = 0; s < seenNames_.size() && s < now.size(); ++s)
        if (!seenNames_[s].empty() && now[s].empty() && static_cast<int>(s) != seat.Value()) gone.push_back(seenNames_[s]);
    if (gone.empty()) {
        line->text = kSomeoneLeft;
        return;
    }
    std::string who = gone[0];
    for (std::size_t i = 1; i < gone.size(); ++i) who += (i + 1 == gone.size() ? " and " : ", ") + gone[i];
    line->text = who + " left the match";
}

void GamePlayerCore::ShowSideTags() {
    const int own = seat.Value();
    for (int s = 0; s < static_cast<int>(sideTags.size()); ++s) {
        Text* tag = sideTags[static_cast<std::size_t>(s)].Get();
        if (!tag) continue;
        const bool partner = own >= 0 && s != own && s % 2 == own % 2;
        tag->text = partner ? kPartnerTag : (s % 2 == 0 ? kWhiteTag : kBlackTag);
    }
}

std::vector<std::string> GamePlayerCore::SeatNames() {
    std::vector<std::string> names(static_cast<std::size_t>(seats_));
    NetworkManegerLobby* room = Room();
    if (!room) return names;
    // By each player's own seat, not by list position: the list shrinks when a player leaves.
    for (const auto& h : room->GameList(seats_))
        if (GamePlayerCore* p = h.Get(); p && p->seat.Value() >= 0 && p->seat.Value() < seats_)
            names[static_cast<std::size_t>(p->seat.Value())] = p->displayName.Value();
    for (int s : computerSeats_)
        if (s >= 0 && s < seats_) names[static_cast<std::size_t>(s)] = kComputer;
    return names;
}

// --- the referee's news -----------------------------------------------------------------------

NetRefereeEvents& GamePlayerCore::RefereeEvents() {
    if (seats_ == 4) return Game4Maneger::S(app());
    return Game2PManeger::S(app());
}

void GamePlayerCore::AdjustNonPlayerDisplay(int passedNetId, bool redInHole, bool foulStrike) {
    CmdAdjustNonPlayerDisplay(passedNetId, redInHole, foulStrike);
}

void GamePlayerCore::OnGameEnds(int conn) { CmdOnGameEnds(conn); }

void GamePlayerCore::ScoreChanged(int turn, const MatchState& state) {
    SendStrikeNews();
    CmdShowScore(turn, state.whiteCount, state.blackCount, static_cast<std::int32_t>(state.Queen()));
}

void GamePlayerCore::TallyPocketed(int number) {
    if (number >= 0 && number < kPieceNumberCount) ++tally_.pocketed[static_cast<int>(KindOfNumber(number))];
}

void GamePlayerCore::TallyPutBack(int number) {
    if (number >= 0 && number < kPieceNumberCount) ++tally_.putBack[static_cast<int>(KindOfNumber(number))];
}

void GamePlayerCore::SendStrikeNews() {
    using K = PieceKind;
    const auto at = [](const int* by, K k) { return by[static_cast<int>(k)]; };
    CmdStrikeNews(at(tally_.pocketed, K::White), at(tally_.pocketed, K::Black), at(tally_.pocketed, K::Queen),
                  at(tally_.putBack, K::White), at(tally_.putBack, K::Black), at(tally_.putBack, K::Queen),
                  tally_.timedOut);
    tally_ = {};
}

void GamePlayerCore::StrikeNewsOnServer(std::int32_t white, std::int32_t black, std::int32_t queens,
                                        std::int32_t backWhite, std::int32_t backBlack, std::int32_t backQueens,
                                        bool timedOut) {
    if (!FromHostPlayer("CmdStrikeNews")) return;
    RpcStrikeNews(white, black, queens, backWhite, backBlack, backQueens, timedOut);
}

void GamePlayerCore::TakeStrikeNews(std::int32_t white, std::int32_t black, std::int32_t queens,
                                    std::int32_t backWhite, std::int32_t backBlack, std::int32_t backQueens,
                                    bool timedOut) {
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->TakeStrikeNews(white, black, queens, backWhite, backBlack, backQueens, timedOut);
    for (int i = 0; i < white; ++i) news_.Pocketed(PieceKind::White);
    for (int i = 0; i < black; ++i) news_.Pocketed(PieceKind::Black);
    for (int i = 0; i < queens; ++i) news_.Pocketed(PieceKind::Queen);
    for (int i = 0; i < backWhite; ++i) news_.PutBack(PieceKind::White);
    for (int i = 0; i < backBlack; ++i) news_.PutBack(PieceKind::Black);
    for (int i = 0; i < backQueens; ++i) news_.PutBack(PieceKind::Queen);
    if (timedOut) news_.TimedOut();
}

bool GamePlayerCore::FromHostPlayer(const char* command) {
    NetworkConnection* sender = connectionToClient();
    if (sender && sender->isLocal) return true;
    // Only the host referees: news from any other player is a forgery or a fault.
    Log::Error("{} refused: the match's news comes from the host's own player, not from {}", command,
               sender ? sender->Describe() : std::string("an unknown connection"));
    return false;
}

bool GamePlayerCore::ValidPanel(std::int32_t passedId) const {
    return passedId >= 0 && passedId < seats_ && static_cast<std::size_t>(passedId) < players.size();
}

void GamePlayerCore::AdjustNonPlayerDisplayOnServer(std::int32_t passedNetId, bool redInHole, bool foulStrike) {
    if (!FromHostPlayer("CmdAdjustNonPlayerDisplay")) return;
    if (!ValidPanel(passedNetId)) {
        Log::Error("CmdAdjustNonPlayerDisplay refused: no player panel for connection {}", passedNetId);
        return;
    }
    RpcAdjustNonPlayerDisplay(passedNetId, redInHole, foulStrike);
}

void GamePlayerCore::ShowScoreOnServer(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen) {
    if (!FromHostPlayer("CmdShowScore")) return;
    RpcShowScore(turn, white, black, queen);
}

void GamePlayerCore::GameEndsOnServer(std::int32_t conn) {
    if (!FromHostPlayer("CmdOnGameEnds")) return;
    // From now on the players may choose to play the room's next match.
    if (NetworkManegerLobby* room = Room()) room->MatchEnded();
    RpcOnGameEnds(conn);
}

void GamePlayerCore::TakeScoreNews(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen) {
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->TakeScoreNews(turn, white, black, queen);
    announced_.whiteCount = white;
    announced_.blackCount = black;
    announced_.SetQueen(static_cast<QueenState>(queen));
    scoreTurn_ = turn;
    scorePending_ = true;
}

void GamePlayerCore::OwnNonPlayerAdjustment(std::int32_t passedId, bool redInHole, bool foulStrike) {
    if (!ValidPanel(passedId)) {
        Log::Error("A new turn for connection {} ignored: the match screen has no panel for it", passedId);
        return;
    }
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->OwnNonPlayerAdjustment(passedId, redInHole, foulStrike);
    MarkTurn(static_cast<int>(players.size()), passedId, redInHole, foulStrike);
    // A host that sent no score with this turn leaves the last one up; the turn still counts.
    announced_.index = passedId;
    if (scorePending_) TakeScore(announced_, striker_, seats_);
    shownTurn_ = scorePending_ ? scoreTurn_ : shownTurn_ + 1;
    scorePending_ = false;
    news_.SetViewpoint(seat.Value(), SeatNames());
    // The first turn follows no strike: it only says whose it is; nor does a turn shown again.
    const bool restored = std::exchange(restoring_, false);
    std::string notice;
    if (shownTurn_ <= 1 || restored) {
        news_.Forget();
        notice = news_.TurnLine(passedId, false);
    } else {
        notice = news_.Close(striker_, passedId, foulStrike, turnStart_, announced_);
    }
    ShowNotice(notice);
    turnStart_ = announced_;
    striker_ = passedId;
    TurnShown shown;
    shown.turn = shownTurn_;
    shown.seat = passedId;
    shown.yours = passedId == seat.Value();
    shown.foul = foulStrike;
    shown.queen = announced_.Queen();
    shown.white = announced_.whiteCount;
    shown.black = announced_.blackCount;
    shown.notice = notice;
    shown.restored = restored;
    S(app()).onTurnShown.Raise(shown);
}

void GamePlayerCore::DetermineWinner(std::int32_t conn) {
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->DetermineWinner(conn);
    // By side, not by list position or name: the list shrinks when a player leaves, and the
    // partners of a four-seat side win together. Even seats play white (side 0).
    const int own = seat.Value();
    if (own < 0 || own >= seats_) Log::Error("The local player was never seated; its match reads as lost");
    const bool won = own >= 0 && own < seats_ && own % 2 == conn;
    // Over: no seat to come back to.
    RejoinTicket::Of(app()).Forget();
    if (WaitingLine* line = waitingLine.Get()) line->Hide();
    if (scorePending_) TakeScore(announced_, striker_, seats_);
    scorePending_ = false;
    // The end card tells the rest; the last strike's news is dropped.
    news_.Forget();
    HideNotice();
    for (PlayerSetup* turn : app().FindObjectsOfType<PlayerSetup>()) turn->EndTurn();
    ShowEnd(won);
    if (own >= 0 && own < seats_) ShowEndScore(own, OthersOnTheEndCard(own));
    ShowWhoChooses();
    DialogShown(true);
    S(app()).onEndShown.Raise(conn, won);
}

void GamePlayerCore::PlayerLeft() {
    if (WaitingLine* line = waitingLine.Get()) line->Hide();
    RejoinTicket::Of(app()).Forget();
    const bool dialog = !IsShown(gameEndImage);
    if (dialog) {
        SetShown(dialogePanel, true);
        SetShown(playerLeftImage, true);
        // Only the host can put the computer in the empty seat: the turns are played there.
        const bool host = app().Service<NetworkServer>().active();
        if (Button* b = continueButton.Get()) b->gameObject().SetActive(host);
        SetShown(computerHint, !host);
        NameWhoLeft();
    }
    PanelSounds();
    if (dialog) {
        DialogShown(true);
        S(app()).onPlayerLeftShown.Raise();
    }
}

void GamePlayerCore::KeepRejoinToken(std::string token) {
    if (!isLocalPlayer()) {
        Log::Warn("A rejoin token reached a player this peer does not play; ignored");
        return;
    }
    RejoinTicket::Of(app()).Keep(app().Service<NetworkClient>().Address(), displayName.Value(), std::move(token));
}

void GamePlayerCore::RestoreMatch(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen,
                                  std::int32_t passedId, bool redInHole, bool foulStrike) {
    if (!isLocalPlayer()) return;
    // The screen comes up at once: the match is under way.
    CancelInvoke("EnableUI");
    EnableUI();
    if (NetworkManegerLobby* room = Room()) room->BackInMatch();
    TakeScoreNews(turn, white, black, queen);
    restoring_ = true;
    OwnNonPlayerAdjustment(passedId, redInHole, foulStrike);
    restoring_ = false;
}

void GamePlayerCore::ShowWaiting(const std::string& name, int seconds) {
    WaitingLine* line = waitingLine.Get();
    if (!line || IsShown(gameEndImage) || IsShown(playerLeftImage)) return;
    line->Wait(name, seconds, app().Service<NetworkClient>().timeouts.pace);
    S(app()).onWaitingShown.Raise(name, seconds);
}

void GamePlayerCore::ShowBack(const std::string& name) {
    WaitingLine* line = waitingLine.Get();
    if (line && line->Back(name)) S(app()).onBackShown.Raise(name);
}

void GamePlayerCore::ContinueWithComputer() {
    if (!app().Service<NetworkServer>().active()) {
        Log::Warn("Only the host can continue the match with the computer");
        return;
    }
    NetRefereeCore* referee = app().FindObjectOfType<NetRefereeCore>();
    if (!referee) {
        Log::Error("No referee to hand the empty seat to the computer");
        return;
    }
    referee->ComputerTakesLeftSeats();
}

void GamePlayerCore::ComputerTookSeat(int seat) {
    if (std::find(computerSeats_.begin(), computerSeats_.end(), seat) == computerSeats_.end())
        computerSeats_.push_back(seat);
    if (IsShown(playerLeftImage)) {
        SetShown(playerLeftImage, false);
        SetShown(dialogePanel, false);
        DialogShown(false);
    }
    UpdateNonPlayerUI();
    S(app()).onComputerShown.Raise(seat);
}

void GamePlayerCore::Yes() {
    RejoinTicket::Of(app()).Forget();
    ResumeTime();
    App& a = app();
    if (NetworkManegerLobby* room = Room()) {
        const bool server = a.Service<NetworkServer>().active();
        const bool client = a.Service<NetworkClient>().connected();
        if (server && client) room->StopHost();
        else if (client) room->StopClient();
        else if (server) room->StopServer();
    }
    // Leaving destroys this player, so the advert waits on the hosting screen, which outlives it.
    if (HostingScreen* screen = HostingScreen::Of(a)) {
        screen->Invoke([screen] { screen->ShowAdvert(); }, kAdvertSeconds, "LoadAd");
    } else {
        Log::Warn("No hosting screen to show the advert after the match");
    }
}

void GamePlayerCore::PlayAgain() {
    Settings();
    if (!isOwned() || playAgain.Value()) return;
    // One press is the choice: a second one before the host's answer would only repeat it.
    if (Button* b = playAgainButton.Get()) b->interactable = false;
    CmdPlayAgain();
}

void GamePlayerCore::PlayAgainOnServer() {
    NetworkManegerLobby* room = Room();
    if (!room || !room->MatchOver()) {
        Log::Warn("CmdPlayAgain refused: the match of connection {} has not ended", netIdentity()->ownerConnectionId());
        return;
    }
    playAgain = true;
}

void GamePlayerCore::PlayAgainChanged(bool, bool) { ShowWhoChooses(); }

void GamePlayerCore::ShowWhoChooses() {
    GamePlayerCore* local = LocalCopy();
    if (!local) return;
    if (local != this) return local->ShowWhoChooses();
    NetworkManegerLobby* room = Room();
    if (!room) return;
    // In seat order, and only those still here: a player who went to the menu is not waited for.
    std::vector<std::pair<int, GamePlayerCore*>> others;
    for (const auto& h : room->GameList(seats_))
        if (GamePlayerCore* p = h.Get(); p && p != this) others.emplace_back(p->seat.Value(), p);
    std::sort(others.begin(), others.end());
    std::vector<std::string> undecided, chose;
    for (auto& [s, p] : others) (p->playAgain.Value() ? chose : undecided).push_back(p->displayName.Value());
    if (Text* line = playAgainText.Get()) line->text = PlayAgainLine::Text(undecided, chose, playAgain.Value());
    if (Button* b = playAgainButton.Get()) b->interactable = !playAgain.Value();
}

void GamePlayerCore::DialogShown(bool up) {
    if (Button* b = settingsButton.Get()) b->interactable = !up;
    if (!isLocalPlayer()) return;
    dialogUp_ = up;
    S(app()).onDialogShown.Raise(up);
}

void GamePlayerCore::LoadAd() {
    if (HostingScreen* screen = HostingScreen::Of(app())) screen->ShowAdvert();
}

// --- life -------------------------------------------------------------------------------------

void GamePlayerCore::OnEnable() {
    ApplySafeArea();
    disconnected_ = NetworkManegerLobby::S(app()).OnClientDisConnected.Subscribe([this] {
        LeaveGameList();
        app().Destroy(&gameObject());
    });
}

void GamePlayerCore::OnDisable() { disconnected_ = {}; }

void GamePlayerCore::LeaveGameList() {
    if (NetworkManegerLobby* room = Room())
        std::erase_if(room->GameList(seats_), [this](const Handle<GamePlayerCore>& h) { return h.Get() == this; });
}

void GamePlayerCore::OnStartClient() {
    app().DontDestroyOnLoad(&gameObject());
    if (NetworkManegerLobby* room = Room()) room->GameList(seats_).push_back(Handle<GamePlayerCore>(this));
    UpdateNonPlayerUI();
}

void GamePlayerCore::OnStopClient() {
    LeaveGameList();
    // Its dialog goes with it (the room went back to its lobby): the chat answers again.
    if (std::exchange(dialogUp_, false)) S(app()).onDialogShown.Raise(false);
    if (isLocalPlayer()) return;
    // The departing player's object can go after the news that it left: the dialog names it now.
    GamePlayerCore* local = LocalCopy();
    if (local && IsShown(local->playerLeftImage)) local->NameWhoLeft();
    // Nobody waits for a player who went to the menu.
    if (local && IsShown(local->gameEndImage)) local->ShowWhoChooses();
}

void GamePlayerCore::OnStartLocalPlayer() {
    gameObject().name = app().Prefs().GetString(PlayerName::kNameKey);
    NetRefereeEvents& referee = RefereeEvents();
    referee_.Clear();
    referee_ += referee.ScoreChanged.Subscribe([this](int turn, const MatchState& s) { ScoreChanged(turn, s); });
    referee_ += referee.OnDiskSpawnGamePlayer.Subscribe(
        [this](int conn, bool red, bool foul) { AdjustNonPlayerDisplay(conn, red, foul); });
    referee_ += referee.GameEnds.Subscribe([this](int winner) { OnGameEnds(winner); });
    referee_ += referee.PiecePocketed.Subscribe([this](int number) { TallyPocketed(number); });
    referee_ += referee.PiecePutBack.Subscribe([this](int number) { TallyPutBack(number); });
    referee_ += referee.TurnTimedOut.Subscribe([this](int) { tally_.timedOut = true; });
    referee_ += referee.OnGamePlayerLeft.Subscribe([this] { PlayerLeft(); });
    referee_ += referee.OnWaiting.Subscribe([this](const std::string& name, int seconds) { ShowWaiting(name, seconds); });
    referee_ += referee.OnBack.Subscribe([this](const std::string& name) { ShowBack(name); });
    referee_ += referee.OnComputerSeat.Subscribe([this](int seat) { ComputerTookSeat(seat); });
    UpdateNonPlayerUI();
    Invoke([this] { EnableUI(); }, enableUiSeconds_, "EnableUI");
}

void GamePlayerCore::EnableUI() {
    SetShown(gameUI, true);
    UpdateNonPlayerUI();
    ShowScore(seats_);
    RectTransform* chat = chatButton.Get();
    Canvas* firstCanvas = gameObject().GetComponentInChildren<Canvas>(true);
    if (!chat || !firstCanvas) {
        Log::Warn("The match screen has no chat button to place the chat window by");
        return;
    }
    const float s = firstCanvas->ScaleFactor();
    const float w = chat->sizeDelta.x;
    const float k = chat->transform().localScale().x;
    const Vec2 a = chat->anchoredPosition;
    S(app()).onEnableGamePlayer.Raise(static_cast<int>(s * w * k), static_cast<int>(s * std::fabs(a.x)),
                                      static_cast<int>(s * std::fabs(a.y)));
}
