// Our own writer's batches are read by comparison with the fixed bytes of the layout; every other
// stream goes through the full reader. Both ways must agree on every stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/TransformPackage.h"
#include "sync/PositionPackages.h"

namespace {

template <class T>
void ExpectSameAsFullReader(const std::vector<std::uint8_t>& bytes, const char* what) {
    const auto quick = BatchCodec<T>::Decode(bytes);
    const auto full = BatchReader::Read(bytes, BatchCodec<T>::Schema());
    ASSERT_EQ(quick.Ok(), full.Ok()) << what << ": " << quick.Error() << " / " << full.Error();
    if (!full.Ok()) return;
    const DecodedBatch& batch = full.Value();
    ASSERT_EQ(quick.Value().size(), batch.Count()) << what;
    for (std::size_t r = 0; r < batch.Count(); ++r) {
        std::size_t m = 0;
        ForEachField<T>([&](auto index) {
            constexpr RecordField<T> field = RecordTraits<T>::fields[decltype(index)::value];
            if constexpr (field.single != nullptr) {
                EXPECT_EQ(quick.Value()[r].*(field.single), batch.Field(r, m).single) << what;
            }
            ++m;
        });
    }
}

// Every way of spelling the empty tail, and every single-byte change and cut of each batch: the
// quick path never takes a stream the full reader refuses, nor reads one differently.
TEST(BatchLayout, AgreesWithTheFullReaderOnEveryChangedByte) {
    struct Case {
        std::size_t count, storage;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1, 2}, Case{6, 8}, Case{3, 300}}) {
        std::vector<DiskPositionPackage> records;
        for (std::size_t i = 0; i < c.count; ++i) records.push_back({0.5f * i, -1.0f, 0.25f + i});
        const auto encoded = BatchCodec<DiskPositionPackage>::Encode(records, c.storage, 7);
        ASSERT_TRUE(encoded.Ok()) << encoded.Error();
        const std::vector<std::uint8_t>& bytes = encoded.Value();
        ExpectSameAsFullReader<DiskPositionPackage>(bytes, "as written");
        ASSERT_EQ(BatchCodec<DiskPositionPackage>::Decode(bytes).Value(), records);
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (std::uint8_t delta : {1, 0x80}) {
                auto changed = bytes;
                changed[at] = static_cast<std::uint8_t>(changed[at] + delta);
                ExpectSameAsFullReader<DiskPositionPackage>(changed, "one byte changed");
            }
            ExpectSameAsFullReader<DiskPositionPackage>({bytes.begin(), bytes.begin() + at}, "cut short");
        }
        auto longer = bytes;
        longer.push_back(0);
        ExpectSameAsFullReader<DiskPositionPackage>(longer, "a byte after the end");
    }
}

// A non-finite value in a batch of the writer's own layout is refused like any other.
TEST(BatchLayout, RefusesNonFiniteValuesInItsOwnLayout) {
    auto bytes = BatchCodec<TransformPackage>::Encode(std::vector<TransformPackage>{{1, 2, 3, 4}}, 1, 1).Value();
    const float one = 4.0f, nan = std::numeric_limits<float>::quiet_NaN();
    const auto at = static_cast<std::size_t>(
        std::search(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(&one),
                    reinterpret_cast<const std::uint8_t*>(&one) + 4) - bytes.begin());
    ASSERT_LT(at, bytes.size());
    std::memcpy(bytes.data() + at, &nan, 4);
    EXPECT_FALSE(BatchCodec<TransformPackage>::Decode(bytes).Ok());
    ExpectSameAsFullReader<TransformPackage>(bytes, "NaN");
}

}  // namespace
