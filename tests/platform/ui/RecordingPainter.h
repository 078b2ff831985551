#pragma once
// A UiPainter that writes down what it is asked to draw; text is 0.5 x size wide per byte.
#include <string>
#include <vector>

#include "platform/ui/UiPainter.h"

class RecordingPainter : public UiPainter {
public:
    struct Op {
        std::string kind;  // "rect", "texture", "circle", "text", "clip", "unclip"
        Rect rect;         // circles: centre in x, y and the radius in width
        Color color;
        std::string text;  // texture name or text
    };
    std::vector<Op> ops;
    std::vector<std::string> knownTextures;

    void FillRect(const Rect& r, Color c, float) override { ops.push_back({"rect", r, c, {}}); }
    bool DrawTexture(const Rect& r, const std::string& texture, Color tint, float) override {
        for (const std::string& t : knownTextures)
            if (t == texture) {
                ops.push_back({"texture", r, tint, texture});
                return true;
            }
        return false;
    }
    void FillCircle(Vec2 c, float radius, Color col) override { ops.push_back({"circle", {c.x, c.y, radius, 0}, col, {}}); }
    void DrawText(Vec2 topLeft, std::string_view text, float size, Color c, bool) override {
        ops.push_back({"text", {topLeft.x, topLeft.y, MeasureText(text, size, false), size}, c, std::string(text)});
    }
    float MeasureText(std::string_view text, float size, bool) override { return 0.5f * size * float(text.size()); }
    void PushClip(const Rect& r) override { ops.push_back({"clip", r, {}, {}}); }
    void PopClip() override { ops.push_back({"unclip", {}, {}, {}}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const Op& op : ops) k.push_back(op.kind + (op.text.empty() ? "" : ":" + op.text));
        return k;
    }
};
