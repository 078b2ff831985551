#include "netplay/PlayerSpawnPoint.h"

#include "netplay/PlayerSpawSystem.h"

void PlayerSpawnPoint::Awake() { PlayerSpawSystem::AddSpawnPoint(app(), gameObject()); }
void PlayerSpawnPoint::OnDestroy() { PlayerSpawSystem::RemoveSpawnPoint(app(), gameObject()); }
