#pragma once
// Lays out a single-player match and keeps the board stocked: the opening layout at its markers,
// a piece put back whenever the referee asks for one, and at every turn the striker object of the
// seat that strikes next (the human's hand or the computer).
#include <optional>
#include <string>
#include <vector>

#include "match/SpawnPoint.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class GameObject;

class SpawnSystem : public Component {
public:
    // Templates, by name.
    std::string whitePiece = "WhitePiece";
    std::string blackPiece = "BlackPiece";
    std::string redPiece = "RedPiece";
    std::string gamePlayerUI = "SingGamePlayer";
    std::string player = "Player";
    std::string opponent = "Opponent";

    // Class-wide: the markers register here as the scene loads.
    struct Statics {
        std::vector<SpawnPoint> blackSpawnPoints;
        std::vector<SpawnPoint> whiteSpawnPoints;
        std::optional<SpawnPoint> redSpawnPoint;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Handle<GameObject> redInstance;
    Handle<GameObject> playerInstance;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void SpawnRed();
    void SpawnWhite();
    void SpawnBlack();
    void SpawnPiece(int piece);
    void SpawnHand(int count);

    static void AddWhiteSpawnPoint(App& app, const SpawnPoint& p);
    static void RemoveWhiteSpawnPoint(App& app, const SpawnPoint& p);
    static void AddBlackSpawnPoint(App& app, const SpawnPoint& p);
    static void RemoveBlackSpawnPoint(App& app, const SpawnPoint& p);
    static void AddRedaSpawnPoint(App& app, const SpawnPoint& p);

private:
    GameObject* CreateAt(const std::string& templateName, const SpawnPoint& p);
    void SpawnAll(const std::vector<SpawnPoint>& points, const std::string& templateName);
    SubscriptionSet subscriptions_;
};
