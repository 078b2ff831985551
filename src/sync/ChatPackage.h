#pragma once
// One chat line. A missing text (nullopt) travels as a null and comes back as nullopt, which is not
// the same as an empty line. ChatManager aliases it as its ChatPackage.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sync/nrbf/RecordTraits.h"

struct ChatPackage {
    std::optional<std::string> name;  // sender's display name
    std::optional<std::string> msg;   // the line, UTF-8
    bool operator==(const ChatPackage&) const = default;
};

template <>
struct RecordTraits<ChatPackage> {
    static constexpr std::string_view qualifiedName = "ChatManager+ChatPackage";
    static constexpr std::array fields{TextField("name", &ChatPackage::name), TextField("msg", &ChatPackage::msg)};
};
