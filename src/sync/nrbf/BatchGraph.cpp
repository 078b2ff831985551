#include "sync/nrbf/BatchGraph.h"

#include <algorithm>
#include <string>

namespace {

const char* KindName(BatchGraph::Kind kind) {
    switch (kind) {
        case BatchGraph::Kind::List: return "a list";
        case BatchGraph::Kind::Array: return "an array";
        case BatchGraph::Kind::Record: return "a record";
        case BatchGraph::Kind::Text: return "a text";
    }
    return "an unknown object";
}

}  // namespace

// Room for a typical batch up front (a few dozen objects), so a real batch costs a handful of
// allocations rather than one per growth step of every table.
BatchGraph::BatchGraph(const RecordSchema& schema) : schema_(schema) {
    constexpr std::size_t kTypicalObjects = 32;
    shapes.reserve(2);
    lists.reserve(1);
    arrays.reserve(1);
    slots.reserve(kTypicalObjects);
    fields.reserve(kTypicalObjects * schema.members.size());
    objects_.reserve(kTypicalObjects);
    recordFields_.reserve(kTypicalObjects);
}

std::uint32_t BatchGraph::AddShape(const Shape& shape) {
    shapes.push_back(shape);
    return static_cast<std::uint32_t>(shapes.size() - 1);
}

std::optional<std::uint32_t> BatchGraph::ShapeDefinedBy(std::int32_t objectId) const {
    const auto position = ids_.Find(objectId);
    if (!position) return std::nullopt;
    const Object& object = objects_[*position];
    if (!object.definesShape) return std::nullopt;
    return object.shape;
}

std::optional<std::uint32_t> BatchGraph::AddObject(std::int32_t id, Kind kind, std::uint32_t index,
                                                   std::uint32_t shape, bool definesShape) {
    if (!ids_.Insert(id, static_cast<std::uint32_t>(objects_.size()))) return std::nullopt;
    objects_.push_back(Object{kind, definesShape, index, shape});
    return index;
}

std::optional<std::uint32_t> BatchGraph::AddList(std::int32_t id, std::uint32_t shape, bool definesShape) {
    const auto index = AddObject(id, Kind::List, static_cast<std::uint32_t>(lists.size()), shape, definesShape);
    if (index) lists.emplace_back();
    return index;
}

std::optional<std::uint32_t> BatchGraph::AddArray(std::int32_t id, std::int32_t length) {
    const auto index = AddObject(id, Kind::Array, static_cast<std::uint32_t>(arrays.size()), 0, false);
    if (index) arrays.push_back(ArrayData{length, 0, 0});
    return index;
}

std::optional<std::uint32_t> BatchGraph::AddRecord(std::int32_t id, std::uint32_t shape, bool definesShape) {
    const auto index =
        AddObject(id, Kind::Record, static_cast<std::uint32_t>(recordFields_.size()), shape, definesShape);
    if (!index) return std::nullopt;
    const auto first = static_cast<std::uint32_t>(fields.size());
    recordFields_.push_back(first);
    fields.resize(fields.size() + schema_.members.size());
    return first;
}

std::optional<std::uint32_t> BatchGraph::AddText(std::int32_t id, std::string_view text) {
    const auto index = AddObject(id, Kind::Text, static_cast<std::uint32_t>(texts_.size()), 0, false);
    if (index) texts_.push_back(text);
    return index;
}

Result<const BatchGraph::Object*> BatchGraph::Resolve(std::int32_t id, Kind wanted) const {
    using Found = Result<const Object*>;
    const auto position = ids_.Find(id);
    if (!position) return Found::Failure("object " + std::to_string(id) + ", which is not in the batch");
    const Object& object = objects_[*position];
    if (object.kind != wanted) {
        return Found::Failure("object " + std::to_string(id) + ", which is " + KindName(object.kind) + ", not " +
                              KindName(wanted));
    }
    return &object;
}

// The format requires every reference to name an object of the stream, so a dangling or mistyped
// one rejects the batch even where it sits in an object the list does not reach.
Status BatchGraph::ResolveReferences() {
    for (Slot& slot : slots) {
        if (slot.id == 0) continue;
        const auto record = Resolve(slot.id, Kind::Record);
        if (!record) return Status::Failure("an array entry refers to " + record.Error());
        slot.record = record.Value()->index;
    }
    for (std::size_t m = 0; m < schema_.members.size(); ++m) {
        if (schema_.members[m].kind != MemberKind::Text) continue;
        for (const std::uint32_t first : recordFields_) {
            FieldSlot& field = fields[first + m];
            if (field.textId == 0) continue;
            const auto text = Resolve(field.textId, Kind::Text);
            if (!text) {
                return Status::Failure("member '" + std::string(schema_.members[m].name) + "' refers to " +
                                       text.Error());
            }
            field.text = text.Value()->index;
        }
    }
    return Status::Success();
}

Result<DecodedBatch> BatchGraph::Link(std::int32_t rootId) {
    using Linked = Result<DecodedBatch>;
    const auto root = Resolve(rootId, Kind::List);
    if (!root) return Linked::Failure("the root is " + root.Error());
    if (lists.size() != 1) {
        return Linked::Failure("the batch holds " + std::to_string(lists.size()) + " lists, not one");
    }
    if (const Status references = ResolveReferences(); !references) return Linked::Failure(references.Error());

    const ListData& list = lists[root.Value()->index];
    const auto storage = Resolve(list.itemsId, Kind::Array);
    if (!storage) return Linked::Failure("the list's storage is " + storage.Error());
    const ArrayData& array = arrays[storage.Value()->index];
    if (list.size < 0 || list.size > array.length) {
        return Linked::Failure("the list counts " + std::to_string(list.size) + " records in a storage of " +
                               std::to_string(array.length));
    }

    DecodedBatch batch;
    batch.memberCount = schema_.members.size();
    // Sized by the records present, never by the peer's count: a null entry stops the walk first.
    batch.fields.reserve(std::min<std::size_t>(static_cast<std::size_t>(list.size), recordFields_.size()) *
                         batch.memberCount);
    std::int32_t entry = 0;
    for (std::uint32_t s = 0; s < array.slotCount && entry < list.size; ++s, ++entry) {
        const Slot& slot = slots[array.firstSlot + s];
        if (slot.id == 0) {
            return Linked::Failure("list entry " + std::to_string(entry) + " of " + std::to_string(list.size) +
                                   " is null");
        }
        const std::uint32_t first = recordFields_[slot.record];
        for (std::size_t m = 0; m < batch.memberCount; ++m) {
            const FieldSlot& field = fields[first + m];
            DecodedField out;
            out.single = field.single;
            if (field.textId != 0) {
                out.hasText = true;
                out.text = texts_[field.text];
            }
            batch.fields.push_back(out);
        }
    }
    return batch;
}
