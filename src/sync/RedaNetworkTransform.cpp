#include "sync/RedaNetworkTransform.h"

RedaNetworkTransform::RedaNetworkTransform()
    : PiecesNetworkTransform(std::make_unique<PositionQueue<PositionPackage>>()) {}
