#pragma once
// What a networked peer's App holds of its match, read alike by the tests that play whole
// matches between peers in one process: its own game player, the referee (on the host), and
// where its pieces stand.
#include <algorithm>
#include <map>
#include <string>

#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetworkClient.h"
#include "shot/Pieces.h"
#include "shot/Reda.h"

namespace peerview {

using Places = std::multimap<std::string, Vec3>;

inline GamePlayerCore* LocalGamePlayer(App& app) {
    GameObject* local = app.Service<NetworkClient>().LocalPlayer();
    return local ? local->GetComponent<GamePlayerCore>() : nullptr;
}

inline int Seat(App& app) {
    GamePlayerCore* p = LocalGamePlayer(app);
    return p ? p->seat.Value() : -1;
}

inline NetRefereeCore* Referee(App& app) {
    if (auto* r = app.FindObjectOfType<Game2PManeger>()) return r;
    return app.FindObjectOfType<Game4Maneger>();
}

// The pieces on this peer by name, destroyed ones left out.
inline Places PiecePlaces(App& app) {
    Places out;
    for (auto* p : app.FindObjectsOfType<::Pieces>())
        if (!p->gameObject().Destroyed()) out.emplace(p->gameObject().name, p->transform().position());
    for (auto* q : app.FindObjectsOfType<Reda>())
        if (!q->gameObject().Destroyed()) out.emplace(q->gameObject().name, q->transform().position());
    return out;
}

// How far the nearest of `other`'s pieces called `name` stands from `place`.
inline float Nearest(const Places& other, const std::string& name, Vec3 place) {
    float nearest = 1e9f;
    auto range = other.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) nearest = std::min(nearest, Distance(it->second, place));
    return nearest;
}

}  // namespace peerview
