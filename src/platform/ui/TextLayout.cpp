#include "platform/ui/TextLayout.h"

namespace {

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

void TextLayout::Wrap(std::string_view paragraph, float maxWidth, bool wrap, const Measure& measure,
                      std::vector<TextLine>& out) {
    if (!wrap || measure(paragraph) <= maxWidth) {
        out.push_back({std::string(paragraph), {}, measure(paragraph)});
        return;
    }
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
        std::size_t blank = paragraph.find(' ', pos);
        std::size_t end = blank == std::string_view::npos ? paragraph.size() : blank;
        std::string_view word = paragraph.substr(pos, end - pos);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && measure(candidate) > maxWidth) {
            out.push_back({line, {}, measure(line)});
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        if (blank == std::string_view::npos) break;
        pos = blank + 1;
    }
    out.push_back({line, {}, measure(line)});
}

std::vector<TextLine> TextLayout::Layout(const std::string& text, const Rect& box, float lineHeight,
                                         TextAnchor anchor, bool wrap, const Measure& measure) {
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    std::string_view rest(text);
    while (true) {
        std::size_t nl = rest.find('\n');
        Wrap(rest.substr(0, nl), box.width, wrap, measure, lines);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    float total = lineHeight * float(lines.size());
    float top = Row(anchor) == 0   ? box.yMax()
                : Row(anchor) == 1 ? box.center().y + total * 0.5f
                                   : box.yMin() + total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextLine& l = lines[i];
        float x = Column(anchor) == 0   ? box.xMin()
                  : Column(anchor) == 1 ? box.center().x - l.width * 0.5f
                                        : box.xMax() - l.width;
        l.topLeft = {x, top - lineHeight * float(i)};
    }
    return lines;
}
