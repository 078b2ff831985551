#pragma once
// Breaks a text into lines that fit a box and places them by the alignment. Pure layout: the
// width of a run of text comes from the caller, so it is the same for every drawing library.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Rect.h"
#include "platform/ui/TextAnchor.h"

struct TextLine {
    std::string text;
    Vec2 topLeft;  // y is the line's top edge (y up)
    float width = 0;
};

class TextLayout {
public:
    using Measure = std::function<float(std::string_view)>;

    // Lines are `lineHeight` apart; '\n' always breaks; with `wrap`, blanks break lines that are
    // wider than the box (a single word wider than the box keeps its own line and overflows).
    static std::vector<TextLine> Layout(const std::string& text, const Rect& box, float lineHeight, TextAnchor anchor,
                                        bool wrap, const Measure& measure);

private:
    static void Wrap(std::string_view paragraph, float maxWidth, bool wrap, const Measure& measure,
                     std::vector<TextLine>& out);
};
