#pragma once
// Marker objects of the match scene. Each registers its own place with SpawnSystem when the scene
// is loaded; the colour markers withdraw it when they are destroyed with the scene.
#include "match/SpawnPoint.h"
#include "platform/core/Component.h"

class SpawnMarker : public Component {
protected:
    SpawnPoint Point() const;
};

class WhitePoint : public SpawnMarker {
public:
    void Awake() override;
    void OnDestroy() override;
};

class BlackPoint : public SpawnMarker {
public:
    void Awake() override;
    void OnDestroy() override;
};

class RedaPoint : public SpawnMarker {
public:
    void Awake() override;
};
