#include "match/SpawnMarkers.h"

#include "match/SpawnSystem.h"
#include "platform/core/GameObject.h"

SpawnPoint SpawnMarker::Point() const {
    return {transform().position(), transform().rotation(), transform().GetSiblingIndex(), this};
}

void WhitePoint::Awake() { SpawnSystem::AddWhiteSpawnPoint(Point()); }
void WhitePoint::OnDestroy() { SpawnSystem::RemoveWhiteSpawnPoint(Point()); }
void BlackPoint::Awake() { SpawnSystem::AddBlackSpawnPoint(Point()); }
void BlackPoint::OnDestroy() { SpawnSystem::RemoveBlackSpawnPoint(Point()); }
void RedaPoint::Awake() { SpawnSystem::AddRedaSpawnPoint(Point()); }
