#pragma once
// The on-screen layer of a single-player match: both players' names, whose turn it is, a queen
// waiting for cover, the foul notice, and the end panel with its way back to the menu. It only
// shows what the referee announces; it decides nothing.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

class Canvas;
class GameObject;
class RectTransform;
class Text;

class SingGamePlayer : public Component {
public:
    static constexpr int kSeats = 2;
    static constexpr char kComputerName[] = "AI";
    static constexpr char kWon[] = "You Won";
    static constexpr char kLost[] = "You Lost";
    // The child of each seat's panel shown while that seat's pocketed queen waits for cover.
    static constexpr char kQueenMarker[] = "Image_Red";
    static constexpr char kPluginControllerTag[] = "PluginController";
    static constexpr char kUnLoadingScreen[] = "Canvas/Panel_SafeArea/Panel_UnLoadingScreen";
    // Game seconds the foul notice stays up.
    static constexpr float kFoulSeconds = 3.0f;

    std::string lobbyScene;
    std::array<Handle<Text>, kSeats> playerNameTexts;
    // One panel per seat: its first image marks the turn, its "Image_Red" child the queen.
    std::array<Handle<GameObject>, kSeats> players;
    Handle<GameObject> dialogePanel;
    Handle<GameObject> gameEndImage;
    Handle<Text> gameEndWinner;
    Handle<Canvas> canvas;
    Handle<GameObject> foulStrikeText;
    Handle<RectTransform> panelSafeArea;
    Handle<GameObject> pluginContoller;

    void OnEnable() override;
    void OnDestroy() override { subscriptions_.Clear(); }

    void AdjustNonPlayerDisplay(int passedId, bool redInHole, bool foulStrike);
    void FoulStrike();
    void OnGameEnds(int player);
    void Yes();
    void PanelSounds();
    void Settings();
    void UpdatePlayerUI();
    void ApplySafeArea();

private:
    void MarkSeat(int seat, bool strikesNext, bool queenWaits);
    void ShowUnLoadingScreen();

    // Kept while the screen is disabled: a hidden screen still follows the match, so it is
    // right the moment it shows again.
    SubscriptionSet subscriptions_;
    bool leaving_ = false;
};
