#pragma once
// The queen's transform: a piece's, with its own record class and no sound when it appears.
#include "sync/PiecesNetworkTransform.h"

class RedaNetworkTransform : public PiecesNetworkTransform {
public:
    using PositionPackage = RedaPositionPackage;
    RedaNetworkTransform();

protected:
    void PlayEnableSound() override {}
};
