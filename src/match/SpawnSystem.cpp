#include "match/SpawnSystem.h"

#include <algorithm>

#include "match/SinGameManeger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "shot/SingleCam.h"

namespace {

void AddOrdered(std::vector<SpawnPoint>& list, const SpawnPoint& p) {
    list.push_back(p);
    std::stable_sort(list.begin(), list.end(),
                     [](const SpawnPoint& a, const SpawnPoint& b) { return a.siblingIndex < b.siblingIndex; });
}

void RemoveMarker(std::vector<SpawnPoint>& list, const SpawnPoint& p) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const SpawnPoint& q) { return q.marker == p.marker; }),
               list.end());
}

}  // namespace

void SpawnSystem::OnEnable() {
    if (!subscriptions_.Empty()) return;  // kept until destroyed
    subscriptions_ += SingleCam::S(app()).OnSpawnPlayer.Subscribe([this](int count) { SpawnHand(count); });
    subscriptions_ += SinGameManeger::S(app()).OnNewTurn.Subscribe([this](int count) { SpawnHand(count); });
    subscriptions_ += SinGameManeger::S(app()).RespawnPiece.Subscribe([this](int piece) { SpawnPiece(piece); });
}

void SpawnSystem::OnDestroy() { subscriptions_.Clear(); }

void SpawnSystem::Start() {
    SpawnRed();
    SpawnWhite();
    SpawnBlack();
    app().TemplatesRegistry().Instantiate(gamePlayerUI);
}

GameObject* SpawnSystem::CreateAt(const std::string& templateName, const SpawnPoint& p) {
    return app().TemplatesRegistry().Instantiate(templateName, p.position, p.rotation);
}

void SpawnSystem::SpawnRed() {
    if (!S(app()).redSpawnPoint) return;
    redInstance = CreateAt(redPiece, *S(app()).redSpawnPoint);
}

void SpawnSystem::SpawnAll(const std::vector<SpawnPoint>& points, const std::string& templateName) {
    // Copy: a new piece never registers a point, but the list is class-wide.
    auto copy = points;
    for (const SpawnPoint& p : copy) CreateAt(templateName, p);
}

void SpawnSystem::SpawnWhite() { SpawnAll(S(app()).whiteSpawnPoints, whitePiece); }
void SpawnSystem::SpawnBlack() { SpawnAll(S(app()).blackSpawnPoints, blackPiece); }

void SpawnSystem::SpawnPiece(int piece) {
    auto drawFrom = [this](const std::vector<SpawnPoint>& points, const std::string& templateName) {
        // Eight values: the ninth point is never drawn.
        int i = app().random.Range(0, 8);
        if (i >= static_cast<int>(points.size())) {
            Log::Error("No spawn point {} for a returned piece ({} registered)", i, points.size());
            return;
        }
        CreateAt(templateName, points[static_cast<size_t>(i)]);
    };
    switch (piece) {
        case 2: drawFrom(S(app()).blackSpawnPoints, blackPiece); break;
        case 1: drawFrom(S(app()).whiteSpawnPoints, whitePiece); break;
        case 0:
            if (GameObject* old = redInstance.Get()) app().Destroy(old);
            SpawnRed();
            break;
        default: break;
    }
}

void SpawnSystem::SpawnHand(int count) {
    if (GameObject* old = playerInstance.Get()) app().Destroy(old);
    playerInstance = app().TemplatesRegistry().Instantiate(count != 0 ? opponent : player);
}

void SpawnSystem::AddWhiteSpawnPoint(App& app, const SpawnPoint& p) { AddOrdered(S(app).whiteSpawnPoints, p); }
void SpawnSystem::RemoveWhiteSpawnPoint(App& app, const SpawnPoint& p) { RemoveMarker(S(app).whiteSpawnPoints, p); }
void SpawnSystem::AddBlackSpawnPoint(App& app, const SpawnPoint& p) { AddOrdered(S(app).blackSpawnPoints, p); }
void SpawnSystem::RemoveBlackSpawnPoint(App& app, const SpawnPoint& p) { RemoveMarker(S(app).blackSpawnPoints, p); }
void SpawnSystem::AddRedaSpawnPoint(App& app, const SpawnPoint& p) { S(app).redSpawnPoint = p; }
