#pragma once
// The on-screen layer of a single-player match (see GameScreenCore): the human's stored name and
// the computer's, the referee's turns and fouls, the end panel from the human's side, and its
// way back to the menu or into a new match with the same choices. It only shows what the referee
// announces; it decides nothing. At a practice table the reset key (R) starts the table afresh.
#include <string>

#include "match/GameScreenCore.h"
#include "match/StrikeNews.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

class GameObject;

class SingGamePlayer : public Component, public GameScreenCore {
public:
    static constexpr int kSeats = 2;
    // The human's seat, whose side is white.
    static constexpr int kHumanSeat = 0;
    static constexpr char kComputerName[] = "AI";
    // The black side's name box at a practice table, where nobody plays black.
    static constexpr char kPracticeBlackName[] = "Black";
    // Typed at a practice table: every piece back to the opening.
    static constexpr char kResetKey = 'r';

    std::string lobbyScene;
    // This match's own scene, loaded again for a new match.
    std::string matchScene;
    Handle<GameObject> pluginContoller;

    void OnEnable() override;
    void OnDestroy() override { subscriptions_.Clear(); }
    void Update() override;

    void AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike);
    void OnGameEnds(int player);
    void Yes();
    // A new match with the same choices (the end card's PLAY AGAIN, the practice reset key).
    void PlayAgain();
    void UpdatePlayerUI();

protected:
    Component& ScreenComponent() override { return *this; }

private:
    void ShowUnLoadingScreen();
    // False when `scene` is unknown (logged as what the match `what` cannot do) or a load is
    // already under way.
    bool Leave(const std::string& scene, const char* what);
    void Subscribe();

    StrikeNews news_{kHumanSeat, kComputerName};
    // The counts when the current turn began, and the latest ones the referee announced.
    MatchState turnStart_ = MatchState::SinglePlayer();
    MatchState latest_ = MatchState::SinglePlayer();
    int striker_ = kHumanSeat;

    // Kept while the screen is disabled: a hidden screen still follows the match, so it is
    // right the moment it shows again.
    SubscriptionSet subscriptions_;
    bool leaving_ = false;
};
