#pragma once
// The on-screen layer of a single-player match (see GameScreenCore): the human's stored name and
// the computer's, the referee's turns and fouls, the end panel from the human's side, and its
// way back to the menu. It only shows what the referee announces; it decides nothing.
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
    static constexpr char kPluginControllerTag[] = "PluginController";
    static constexpr char kUnLoadingScreen[] = "Canvas/Panel_SafeArea/Panel_UnLoadingScreen";

    std::string lobbyScene;
    Handle<GameObject> pluginContoller;
    // The end panel's final counts.
    Handle<Text> gameEndScore;

    void OnEnable() override;
    void OnDestroy() override { subscriptions_.Clear(); }

    void AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike);
    void OnGameEnds(int player);
    void Yes();
    void UpdatePlayerUI();

protected:
    Component& ScreenComponent() override { return *this; }

private:
    void ShowUnLoadingScreen();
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
