#pragma once
// Loudness of one striker contact sound. VolumeNetwork aliases it as its VolumePackage.
#include <array>
#include <string_view>

#include "sync/nrbf/RecordTraits.h"

struct VolumePackage {
    float volume = 0.0f;
    bool operator==(const VolumePackage&) const = default;
};

template <>
struct RecordTraits<VolumePackage> {
    static constexpr std::string_view qualifiedName = "VolumeNetwork+VolumePackage";
    static constexpr std::array fields{SingleField("volume", &VolumePackage::volume)};
};
