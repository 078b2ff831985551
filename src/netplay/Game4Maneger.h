#pragma once
// Referees a four-player network match on the host: seats 0 and 2 play white together, 1 and 3
// black, and the turn goes round the table so that the teams alternate.
#include "netplay/NetRefereeCore.h"
#include "platform/core/App.h"

class Game4Maneger final : public NetRefereeCore {
public:
    struct Statics : NetRefereeEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static void AddSpawnPoint(App& app, GameObject& point) { S(app).diskSpawnPoints.Add(point); }
    static void RemoveSpawnPoint(App& app, const GameObject& point) { S(app).diskSpawnPoints.Remove(point); }

    Game4Maneger() : NetRefereeCore(4) {}

protected:
    NetRefereeEvents& Events() override { return S(app()); }
};
