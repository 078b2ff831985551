#pragma once
// A connection's player during a networked match: its name and seat, synchronised from the host,
// and on the copy the local peer owns, the match screen: the seats' names, the striking player's
// panel, the queen mark, the foul notice and the dialogs for the end and for a player who left.
// Created by the lobby manager in place of the room player; it lives on from the lobby into the
// match scene. The two- and four-player classes differ only in their seat count and timing.
//
// The game player list on every peer is the seat list reversed (the manager creates the players
// from the last seat down), so seat s sits at list position n - 1 - s while nobody has left.
//
// The referee runs on the host only; the host's own game player relays its news (the score, then
// the turn and foul; the score, then the end) to every peer. The host accepts that news from its
// own game player alone, and every peer checks what it receives before it indexes anything with it.
#include <cstdint>
#include <string>

#include "match/GameScreenCore.h"
#include "match/StrikeNews.h"
#include "model/MatchModel.h"
#include "model/MatchState.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/SyncVar.h"

struct NetRefereeEvents;
class NetworkManegerLobby;
class WaitingLine;
class Button;
class RectTransform;

class GamePlayerCore : public NetworkBehaviour, public GameScreenCore {
public:
    // A turn as the local screen has just shown it.
    struct TurnShown {
        int turn = 0;  // from 1
        int seat = 0;  // the seat about to strike
        bool yours = false;  // the local player strikes now
        bool foul = false;
        QueenState queen = QueenState::OnBoard;
        // Each side's pocketed count as the referee keeps it: a penalty owed takes it below 0,
        // where the name boxes show 0.
        int white = 0;
        int black = 0;
        // The notice of what the last strike did and whose turn it is, as this screen words it.
        std::string notice;
        // The turn under way shown again to a player coming back into the match.
        bool restored = false;
    };

    struct Statics {
        // Chat button geometry (width, x, y) once the local player shows its match screen.
        ClassEvent<GamePlayerCore, int, int, int> onEnableGamePlayer;
        // What the local screen shows, as it comes up: each turn; the end (winning side, whether
        // the local player won); the player-left dialog.
        ClassEvent<GamePlayerCore, const TurnShown&> onTurnShown;
        ClassEvent<GamePlayerCore, int, bool> onEndShown;
        ClassEvent<GamePlayerCore> onPlayerLeftShown;
        // The line that a player's seat waits for it came up (its name, real seconds), and went
        // because that player is back (its name).
        ClassEvent<GamePlayerCore, const std::string&, int> onWaitingShown;
        ClassEvent<GamePlayerCore, const std::string&> onBackShown;
        // The computer took the seat of a player who left; the match goes on.
        ClassEvent<GamePlayerCore, int> onComputerShown;
        // A dialog of the local screen came up (true) or went (false): the end, the player-left
        // card, the question before leaving. The controls beside it refuse presses meanwhile.
        ClassEvent<GamePlayerCore, bool> onDialogShown;
    };
    static Statics& S(App& app);

    static constexpr const char* kLoading = "Loading...";
    // The advert comes this long after the leave button, once the peer has left the match.
    static constexpr float kAdvertSeconds = 1.0f;
    // A side's count below this is no match's: each step below 0 is a penalised strike.
    static constexpr int kLowestCount = -100;

    GamePlayerCore(int seats, float enableUiSeconds) : seats_(seats), enableUiSeconds_(enableUiSeconds) {}

    // --- scene references, set by the template ------------------------------------------------
    Handle<GameObject> gameUI;
    Handle<GameObject> playerLeftImage;
    // The player-left dialog's line, which names who left once this peer knows.
    Handle<Text> playerLeftText;
    static constexpr const char* kSomeoneLeft = "A player left the match";
    // Over the match while a player's seat waits for it.
    Handle<WaitingLine> waitingLine;
    // The player-left dialog's CONTINUE WITH THE COMPUTER, which only the host is offered.
    Handle<Button> continueButton;
    // In its place on the other peers' dialogs: the host may still continue.
    Handle<GameObject> computerHint;
    static constexpr const char* kHostMayContinue = "The host may go on with the computer";
    // The name box of a seat the computer plays.
    static constexpr const char* kComputer = "Computer";
    Handle<RectTransform> chatButton;
    // The settings button, dimmed while a dialog is up.
    Handle<Button> settingsButton;
    // In a four-seat match, one tag per seat's box: its side, or "PARTNER" on the local
    // player's partner's box.
    std::vector<Handle<Text>> sideTags;
    static constexpr const char* kPartnerTag = "PARTNER";
    static constexpr const char* kWhiteTag = "WHITE";
    static constexpr const char* kBlackTag = "BLACK";
    // The local player's own box.
    static constexpr const char* kYou = "You";
    // On the end card: the choice to play the room's next match, and who is still to choose.
    Handle<Button> playAgainButton;
    Handle<Text> playAgainText;

    SyncVar<std::string> displayName{this, kLoading};
    // The player's seat (0 first), -1 until the host has seated it.
    SyncVar<std::int32_t> seat{this, -1};
    // The player chose PLAY AGAIN on the end card; set by the host only.
    SyncVar<bool> playAgain{this, false, &GamePlayerCore::PlayAgainChanged};

    // What the match's news may say. A seat of this match is checked against its seats on arrival.
    static constexpr int kMostSeats = 4;
    static constexpr Range kSeat{0, kMostSeats - 1};
    static constexpr Range kTurnNumber{1, INT32_MAX};
    static constexpr Range kCount{kLowestCount, kPiecesPerSide};
    static constexpr Range kQueen{static_cast<int>(QueenState::OnBoard), static_cast<int>(QueenState::Covered)};
    // A strike can pocket or put back no more than every piece, twice over for the penalties.
    static constexpr Range kStrikeTally{0, 2 * kPieceNumberCount};
    static constexpr Range kSide{0, 1};

    // The seat whose turn begins, whether the queen went in, whether the strike was a foul.
    Command<std::int32_t, bool, bool> CmdAdjustNonPlayerDisplay{
        this, "CmdAdjustNonPlayerDisplay", &GamePlayerCore::AdjustNonPlayerDisplayOnServer,
        {kSeat, AnyValue{}, AnyValue{}}};
    ClientRpc<std::int32_t, bool, bool> RpcAdjustNonPlayerDisplay{
        this, "RpcAdjustNonPlayerDisplay", &GamePlayerCore::OwnNonPlayerAdjustment, {kSeat, AnyValue{}, AnyValue{}}};
    // The score that goes with the next turn's news or the end's: the turn's number (from 1),
    // white's and black's counts, the queen (a QueenState value).
    Command<std::int32_t, std::int32_t, std::int32_t, std::int32_t> CmdShowScore{
        this, "CmdShowScore", &GamePlayerCore::ShowScoreOnServer, {kTurnNumber, kCount, kCount, kQueen}};
    ClientRpc<std::int32_t, std::int32_t, std::int32_t, std::int32_t> RpcShowScore{
        this, "RpcShowScore", &GamePlayerCore::TakeScoreNews, {kTurnNumber, kCount, kCount, kQueen}};
    // What the strike whose score follows did: white, black and queens pocketed; white, black and
    // queens put back; whether the turn ran out unstruck.
    Command<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool> CmdStrikeNews{
        this,
        "CmdStrikeNews",
        &GamePlayerCore::StrikeNewsOnServer,
        {kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, AnyValue{}}};
    ClientRpc<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool> RpcStrikeNews{
        this,
        "RpcStrikeNews",
        &GamePlayerCore::TakeStrikeNews,
        {kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, kStrikeTally, AnyValue{}}};
    // The seat's secret for coming back, to this player alone (kept in memory, never logged).
    static constexpr std::size_t kMostTokenBytes = 64;
    TargetRpc<std::string> TargetRejoinToken{
        this, "TargetRejoinToken", &GamePlayerCore::KeepRejoinToken, {MostBytes{kMostTokenBytes}}};
    // The match as it stands, to a player coming back: the turn under way (number, counts,
    // queen, the striking seat, queen in a pocket, foul).
    TargetRpc<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool> TargetRestoreMatch{
        this,
        "TargetRestoreMatch",
        &GamePlayerCore::RestoreMatch,
        {kTurnNumber, kCount, kCount, kQueen, kSeat, AnyValue{}, AnyValue{}}};
    // The winning side (the seats of its parity).
    Command<std::int32_t> CmdOnGameEnds{this, "CmdOnGameEnds", &GamePlayerCore::GameEndsOnServer, {kSide}};
    ClientRpc<std::int32_t> RpcOnGameEnds{this, "RpcOnGameEnds", &GamePlayerCore::DetermineWinner, {kSide}};
    Command<> CmdPlayAgain{this, "CmdPlayAgain", &GamePlayerCore::PlayAgainOnServer};

    int Seats() const { return seats_; }
    // Host only: elsewhere a warning and nothing else.
    void SetDisplayName(const std::string& name);
    void SetSeat(int seatNumber);
    // The local player's name lines from the peer's game player list (seat order).
    void UpdateNonPlayerUI();
    NetworkManegerLobby* Room();

    // The referee's news, relayed by the host's own local player.
    void AdjustNonPlayerDisplay(int passedNetId, bool redInHole, bool foulStrike);
    void OnGameEnds(int conn);
    void ScoreChanged(int turn, const MatchState& state);
    void PlayerLeft();
    // CONTINUE WITH THE COMPUTER, on the host: the computer takes every seat whose player left.
    void ContinueWithComputer();
    // The computer has taken `seat`: the dialog goes, the seat's box names the computer.
    void ComputerTookSeat(int seat);
    // A new turn on the local player's screen: `passedId` is the striking player's connection
    // number, which picks its panel.
    void OwnNonPlayerAdjustment(std::int32_t passedId, bool redInHole, bool foulStrike);
    // `conn` is the winning side: 0 the even seats (white), 1 the odd ones (black).
    void DetermineWinner(std::int32_t conn);
    // The score of the turn (or end) whose news follows, kept by the local player until then.
    void TakeScoreNews(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen);
    // What the strike did, kept by the local player for the next turn's notice.
    void TakeStrikeNews(std::int32_t white, std::int32_t black, std::int32_t queens, std::int32_t backWhite,
                        std::int32_t backBlack, std::int32_t backQueens, bool timedOut);
    void KeepRejoinToken(std::string token);
    void RestoreMatch(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen,
                      std::int32_t passedId, bool redInHole, bool foulStrike);
    // A player's seat waits for it (real seconds); that player is back.
    void ShowWaiting(const std::string& name, int seconds);
    void ShowBack(const std::string& name);
    // The leave button: the match's clock runs again, the peer leaves, an advert follows.
    void Yes();
    void LoadAd();
    // The end card's PLAY AGAIN: asks the host once; the card then waits for the others.
    void PlayAgain();
    // The local screen's dialog came up or went: the settings button and the chat follow.
    void DialogShown(bool up);

    void OnEnable() override;
    void OnDisable() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnStartLocalPlayer() override;

protected:
    Component& ScreenComponent() override { return *this; }

private:
    void EnableUI();
    void LeaveGameList();
    NetRefereeEvents& RefereeEvents();
    // The copy the local peer owns, or nullptr.
    GamePlayerCore* LocalCopy();
    // On the host: whether this command came from the host's own player; logs the refusal.
    bool FromHostPlayer(const char* command);
    void AdjustNonPlayerDisplayOnServer(std::int32_t passedNetId, bool redInHole, bool foulStrike);
    void GameEndsOnServer(std::int32_t conn);
    bool ValidPanel(std::int32_t passedId) const;
    void StrikeNewsOnServer(std::int32_t white, std::int32_t black, std::int32_t queens, std::int32_t backWhite,
                            std::int32_t backBlack, std::int32_t backQueens, bool timedOut);
    // On the host's own player: the referee's news of the strike under way, tallied by kind.
    void TallyPocketed(int number);
    void TallyPutBack(int number);
    void SendStrikeNews();
    // The seats' names as the local screen knows them, seat 0 first.
    std::vector<std::string> SeatNames();
    // The other side's names as the end card's counts name them.
    std::string OthersOnTheEndCard(int ownSeat) const;
    void ShowSideTags();
    // The player-left line from the seats whose players this screen has seen go.
    void NameWhoLeft();
    // The end card's line of who is still to choose, on the local player's screen.
    void ShowWhoChooses();
    void PlayAgainChanged(bool was, bool now);
    void PlayAgainOnServer();
    void ShowScoreOnServer(std::int32_t turn, std::int32_t white, std::int32_t black, std::int32_t queen);

    int seats_;
    float enableUiSeconds_;
    Handle<NetworkManegerLobby> room_;
    Subscription disconnected_;
    SubscriptionSet referee_;
    // The local screen told that its dialog is up (onDialogShown) and has not taken it back.
    bool dialogUp_ = false;

    // On the local player: the last score announced, whether a turn or the end has shown it yet,
    // the last turn shown and the seat that struck in it.
    MatchState announced_ = MatchState::Networked();
    int scoreTurn_ = 0;
    bool scorePending_ = false;
    int shownTurn_ = 0;
    int striker_ = 0;
    // The next turn shown is the one under way, shown again to a returning player.
    bool restoring_ = false;
    // On the local player: what the strike under way did, and the counts when it began.
    StrikeNews news_{-1, std::vector<std::string>{}};
    // Every seat's name as this screen last saw it seated, so that it can say who left.
    std::vector<std::string> seenNames_;
    // The seats the computer plays, as this screen heard it.
    std::vector<int> computerSeats_;
    MatchState turnStart_ = MatchState::Networked();

    // On the host's own player: the strike under way, by kind.
    struct StrikeTally {
        // indexed by PieceKind
        int pocketed[3] = {0, 0, 0};
        int putBack[3] = {0, 0, 0};
        bool timedOut = false;
    };
    StrikeTally tally_;
};
