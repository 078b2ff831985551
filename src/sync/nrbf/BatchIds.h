#pragma once
// The object ids and fixed record sizes of the batches this build writes.
#include <cstddef>
#include <cstdint>

namespace BatchIds {

inline constexpr std::int32_t kRootId = 1;
inline constexpr std::int32_t kLibraryId = 2;
inline constexpr std::int32_t kArrayId = 3;
inline constexpr std::int32_t kFirstRecordId = 4;
// A ClassWithId record before its values: type, object id, metadata id.
inline constexpr std::size_t kClassWithIdHead = 9;

}  // namespace BatchIds
