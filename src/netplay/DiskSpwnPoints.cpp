#include "netplay/DiskSpwnPoints.h"

#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"

void DiskSpwnPoints::Awake() {
    Game2PManeger::AddSpawnPoint(app(), gameObject());
    Game4Maneger::AddSpawnPoint(app(), gameObject());
}

void DiskSpwnPoints::OnDestroy() {
    Game2PManeger::RemoveSpawnPoint(app(), gameObject());
    Game4Maneger::RemoveSpawnPoint(app(), gameObject());
}
