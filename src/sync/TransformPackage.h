#pragma once
// The hand's record: world position and the pivot's local yaw. HandNetworkTransform aliases it as
// its TransformPackage.
#include <array>
#include <string_view>

#include "sync/nrbf/RecordTraits.h"

struct TransformPackage {
    float posX = 0.0f;  // world units
    float posY = 0.0f;
    float posZ = 0.0f;
    float rotY = 0.0f;  // degrees
    bool operator==(const TransformPackage&) const = default;
};

template <>
struct RecordTraits<TransformPackage> {
    static constexpr std::string_view qualifiedName = "HandNetworkTransform+TransformPackage";
    static constexpr std::array fields{
        SingleField("posX", &TransformPackage::posX), SingleField("posY", &TransformPackage::posY),
        SingleField("posZ", &TransformPackage::posZ), SingleField("rotY", &TransformPackage::rotY)};
};
