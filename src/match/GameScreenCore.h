#pragma once
// What every match screen shows, single-player or networked: the seats' names, a panel per seat
// whose first image turns red for the seat that strikes next and whose "Image_Red" child marks a
// queen waiting for cover, a foul notice that stays up for three game seconds, and the end panel
// with "You Won" or "You Lost", and under each seat's name its score line (see ScoreBoard). The
// screens decide nothing: each passes on what its match controller announces, and says who won
// by its own rule (the human's seat, or the local name).
//
// Not a component itself, so that the networked game players can stand on it as well; each
// screen brings its own component through ScreenComponent() for its App and its timers.
#include <string>
#include <vector>

#include "match/ScoreBoard.h"
#include "model/MatchState.h"
#include "platform/core/Handle.h"

class App;
class Canvas;
class Component;
class GameObject;
class RectTransform;
class Text;

class GameScreenCore {
public:
    static constexpr char kWon[] = "You Won";
    static constexpr char kLost[] = "You Lost";
    // The child of each seat's panel shown while that seat's pocketed queen waits for cover.
    static constexpr char kQueenMarker[] = "Image_Red";
    // Game seconds the foul notice stays up.
    static constexpr float kFoulSeconds = 3.0f;
    // Game seconds a notice of what just happened stays up.
    static constexpr float kNoticeSeconds = 3.5f;

    // One name line per seat.
    std::vector<Handle<Text>> playerNameTexts;
    // One panel per seat: its first image marks the turn, its "Image_Red" child the queen.
    std::vector<Handle<GameObject>> players;
    // Under each seat's name: its pieces pocketed and the queen.
    std::vector<Handle<Text>> scoreTexts;
    Handle<GameObject> dialogePanel;
    Handle<GameObject> gameEndImage;
    Handle<Text> gameEndWinner;
    // The end panel's final counts; shown once they are written.
    Handle<Text> gameEndScore;
    Handle<Canvas> canvas;
    Handle<GameObject> foulStrikeText;
    Handle<RectTransform> panelSafeArea;
    // What the last strike did and whose turn it is.
    Handle<GameObject> noticePanel;
    Handle<Text> noticeText;

    virtual ~GameScreenCore() = default;

    void ApplySafeArea();
    void FoulStrike();
    void PanelSounds();
    void Settings();
    void HideNotice();

    const ScoreBoard& Score() const { return score_; }

protected:
    // The component this screen is, for its App and its timed calls.
    virtual Component& ScreenComponent() = 0;

    // Writes `name` on the name line of `seat`, if the screen has one.
    void ShowName(int seat, const std::string& name);
    // A new turn: every one of the first `seats` panels (the match's players) back to white, then
    // the panel of `passedId` red with the queen marker while `redInHole`; the foul notice for
    // kFoulSeconds. Panels are looked up by `passedId` itself, which in networked play is a
    // connection number and may lie past the players left in the match.
    void MarkTurn(int seats, int passedId, bool redInHole, bool foulStrike);
    // The referee's counts after a turn change (or at the end) onto the score board, then the
    // first `seats` score lines; `striker` is the seat whose strike has just ended.
    void TakeScore(const MatchState& after, int striker, int seats);
    // Writes the score board on the first `seats` score lines the screen has.
    void ShowScore(int seats);
    // The notice card with `text`, up for kNoticeSeconds from now.
    void ShowNotice(const std::string& text);
    // The end panel, with its sound.
    void ShowEnd(bool won);
    // The end panel's counts from the side of `ownSeat`: "You 4 - 9 " and `others`.
    void ShowEndScore(int ownSeat, const std::string& others);
    // The match froze the game at its end; leaving it starts the clock again.
    void ResumeTime();

private:
    void MarkSeat(int seat, bool strikesNext, bool queenWaits);
    App& ScreenApp();

    ScoreBoard score_;
};
