#pragma once
// The records of one decoded batch, in list order, each with its fields in the record class's
// declaration order (whatever member order the sender used). Texts point into the decoded bytes,
// so a DecodedBatch must not outlive them.
#include <cstddef>
#include <string_view>
#include <vector>

struct DecodedField {
    float single = 0.0f;    // Single members
    bool hasText = false;   // Text members: false for a null text
    std::string_view text;  // raw bytes as sent, not yet checked as UTF-8
};

struct DecodedBatch {
    std::size_t memberCount = 0;
    std::vector<DecodedField> fields;

    std::size_t Count() const { return memberCount == 0 ? 0 : fields.size() / memberCount; }
    const DecodedField& Field(std::size_t record, std::size_t member) const {
        return fields[record * memberCount + member];
    }
};
