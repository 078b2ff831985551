#pragma once
// Referees a two-player network match on the host: seat 0 white, seat 1 black.
#include "netplay/NetRefereeCore.h"
#include "platform/core/App.h"

class Game2PManeger final : public NetRefereeCore {
public:
    struct Statics : NetRefereeEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static void AddSpawnPoint(App& app, GameObject& point) { S(app).diskSpawnPoints.Add(point); }
    static void RemoveSpawnPoint(App& app, const GameObject& point) { S(app).diskSpawnPoints.Remove(point); }

    Game2PManeger() : NetRefereeCore(2) {}

protected:
    NetRefereeEvents& Events() override { return S(app()); }
};
