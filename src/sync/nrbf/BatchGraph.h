#pragma once
// The objects of one batch as the reader meets them. References may point forward, so nothing is
// linked until the whole stream has been read; Link() then checks every reference and collects the
// list's records.
//
// Every table grows by at most one entry per record read, and every record costs at least one byte,
// so a batch can never make the graph larger than a small multiple of its own size.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "sync/nrbf/DecodedBatch.h"
#include "sync/nrbf/IdIndex.h"
#include "sync/nrbf/RecordSchema.h"

class BatchGraph {
public:
    enum class Kind : std::uint8_t { List, Array, Record, Text };
    enum class Role : std::uint8_t { List, Record };

    // The list's members, in the canonical order used for Shape::field.
    static constexpr std::uint8_t kItems = 0, kSize = 1, kVersion = 2;
    static constexpr std::size_t kListMembers = 3;
    static constexpr std::size_t kMaxMembers =
        RecordSchema::kMaxMembers > kListMembers ? RecordSchema::kMaxMembers : kListMembers;

    // Metadata of one class record: which class, whether member types were given, and for each
    // member on the wire the canonical field it fills.
    struct Shape {
        Role role = Role::Record;
        bool typed = false;
        std::uint8_t memberCount = 0;
        std::array<std::uint8_t, kMaxMembers> field{};
    };
    struct Object {
        Kind kind;
        bool definesShape;     // a full class record, so ClassWithId may name it
        std::uint32_t index;   // into lists, arrays, records or texts
        std::uint32_t shape;   // for lists and records
    };
    struct ListData {
        std::int32_t itemsId = 0;  // object id of the storage array; 0 until read
        std::int32_t size = 0;
    };
    struct ArrayData {
        std::int32_t length = 0;
        std::uint32_t firstSlot = 0;
        std::uint32_t slotCount = 0;
    };
    // One array entry referring to object `id`, or (id 0) a run of `nulls` empty entries.
    struct Slot {
        std::int32_t id;
        std::int32_t nulls;
        std::uint32_t record = 0;  // the referred record's position, once linked
    };
    struct FieldSlot {
        float single = 0.0f;
        std::int32_t textId = 0;  // 0: null text
        std::uint32_t text = 0;   // the referred text's position, once linked
    };

    explicit BatchGraph(const RecordSchema& schema);

    std::uint32_t AddShape(const Shape& shape);
    // The shape a full class record with this object id defined, if there is one.
    std::optional<std::uint32_t> ShapeDefinedBy(std::int32_t objectId) const;

    // Each returns the new entry's position in its table, or nothing when the id is taken.
    std::optional<std::uint32_t> AddList(std::int32_t id, std::uint32_t shape, bool definesShape);
    std::optional<std::uint32_t> AddArray(std::int32_t id, std::int32_t length);
    // Returns the position of the record's first field in `fields`.
    std::optional<std::uint32_t> AddRecord(std::int32_t id, std::uint32_t shape, bool definesShape);
    std::optional<std::uint32_t> AddText(std::int32_t id, std::string_view text);

    // Call once, after the whole stream has been read.
    Result<DecodedBatch> Link(std::int32_t rootId);

    std::vector<Shape> shapes;
    std::vector<ListData> lists;
    std::vector<ArrayData> arrays;
    std::vector<Slot> slots;
    std::vector<FieldSlot> fields;

private:
    std::optional<std::uint32_t> AddObject(std::int32_t id, Kind kind, std::uint32_t index, std::uint32_t shape,
                                           bool definesShape);
    // The object `id` refers to, if it is of the wanted kind; otherwise words saying what it is.
    Result<const Object*> Resolve(std::int32_t id, Kind wanted) const;
    // Checks every reference and stores the position it refers to; fails with the first problem.
    Status ResolveReferences();

    const RecordSchema& schema_;
    IdIndex ids_;
    std::vector<Object> objects_;
    std::vector<std::uint32_t> recordFields_;  // first field of each record
    std::vector<std::string_view> texts_;
};
