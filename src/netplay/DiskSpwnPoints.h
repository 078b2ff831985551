#pragma once
// Marks where a seat's striker starts. Both networked referees' lists take it, since the marker
// does not know which match its scene holds; its place among its siblings is the seat it serves.
#include "platform/core/Component.h"

class DiskSpwnPoints : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
