#include "netplay/CameraSpawnPoint.h"

#include "netplay/CameraSpawSystem.h"

void CameraSpawnPoint::Awake() { CameraSpawSystem::AddSpawnPoint(app(), gameObject()); }
void CameraSpawnPoint::OnDestroy() { CameraSpawSystem::RemoveSpawnPoint(app(), gameObject()); }
