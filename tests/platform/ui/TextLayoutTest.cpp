#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/TextLayout.h"

namespace {

std::string Show(const std::vector<TextLine>& lines) {
    std::ostringstream s;
    for (const TextLine& l : lines) s << "[" << l.text << " @" << l.topLeft.x << "," << l.topLeft.y << "]";
    return s.str();
}

TEST(TextLayout, BreaksAndPlacesLinesByAlignment) {
    struct Row {
        const char* text;
        TextAnchor anchor;
        bool wrap;
        const char* want;
    };
    // A 100 x 60 box at (0, 0); 10 pixels per character, lines 20 high.
    const Row rows[] = {
        {"AI", TextAnchor::UpperLeft, true, "[AI @0,60]"},
        {"AI", TextAnchor::MiddleCenter, true, "[AI @40,40]"},
        {"AI", TextAnchor::LowerRight, true, "[AI @80,20]"},
        {"You Won", TextAnchor::MiddleCenter, true, "[You Won @15,40]"},
        {"one two three", TextAnchor::UpperLeft, true, "[one two @0,60][three @0,40]"},
        {"one two three", TextAnchor::UpperLeft, false, "[one two three @0,60]"},
        {"Share this\n013695", TextAnchor::MiddleCenter, true, "[Share this @0,50][013695 @20,30]"},
        {"unbreakablewords", TextAnchor::UpperLeft, true, "[unbreakablewords @0,60]"},
        {"a\n\nb", TextAnchor::UpperLeft, true, "[a @0,60][ @0,40][b @0,20]"},
        {"", TextAnchor::UpperLeft, true, ""},
    };
    auto measure = [](std::string_view s) { return 10.0f * float(s.size()); };
    for (const Row& row : rows) {
        auto lines = TextLayout::Layout(row.text, {0, 0, 100, 60}, 20, row.anchor, row.wrap, measure);
        EXPECT_EQ(Show(lines), row.want) << "text \"" << row.text << "\" anchor " << int(row.anchor);
    }
}

}  // namespace
