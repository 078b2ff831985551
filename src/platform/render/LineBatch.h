#pragma once
// Line strips as camera-facing ribbons. Core-profile OpenGL has no wide lines, so each strip is
// widened on the CPU into triangles that face the camera, in world units, and drawn in one call.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/RenderFrame.h"

struct LineVertex {
    Vec3 position;
    Color color;
};

class LineBatch {
public:
    LineBatch() = default;
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    // Appends two triangles per segment of `strip`, widened across the line of sight from `eye`.
    // Repeated points are skipped; fewer than two distinct points add nothing.
    static void AppendRibbon(const LineStrip& strip, Vec3 eye, std::vector<LineVertex>& out);

    // Uploads `vertices` (a triangle list) and draws them with the bound program.
    void Draw(const std::vector<LineVertex>& vertices);

private:
    GLuint vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
};
