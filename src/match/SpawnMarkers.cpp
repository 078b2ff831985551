#include "match/SpawnMarkers.h"

#include "match/SpawnSystem.h"
#include "platform/core/GameObject.h"

SpawnPoint SpawnMarker::Point() const {
    return {transform().position(), transform().rotation(), transform().GetSiblingIndex(), this};
}

void WhitePoint::Awake() { SpawnSystem::AddWhiteSpawnPoint(app(), Point()); }
void WhitePoint::OnDestroy() { SpawnSystem::RemoveWhiteSpawnPoint(app(), Point()); }
void BlackPoint::Awake() { SpawnSystem::AddBlackSpawnPoint(app(), Point()); }
void BlackPoint::OnDestroy() { SpawnSystem::RemoveBlackSpawnPoint(app(), Point()); }
void RedaPoint::Awake() { SpawnSystem::AddRedaSpawnPoint(app(), Point()); }
