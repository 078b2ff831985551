#include "platform/render/LineBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

LineBatch::~LineBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void LineBatch::AppendRibbon(const LineStrip& strip, Vec3 eye, std::vector<LineVertex>& out) {
    std::vector<Vec3> pts;
    for (const Vec3& p : strip.points)
        if (pts.empty() || (p - pts.back()).SqrLength() > 1e-14f) pts.push_back(p);
    if (pts.size() < 2 || strip.width <= 0) return;
    const float half = strip.width * 0.5f;
    std::vector<Vec3> left, right;
    Vec3 lastSide{1, 0, 0};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Tangent from the neighbours: a smooth join at every inner point.
        Vec3 t = (pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1]).Normalized();
        Vec3 side = Cross(t, eye - pts[i]).Normalized();
        // Looking straight along the line leaves no side: keep the previous one.
        if (side.SqrLength() < 0.5f) side = lastSide;
        lastSide = side;
        left.push_back(pts[i] - side * half);
        right.push_back(pts[i] + side * half);
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        out.push_back({left[i], strip.color});
        out.push_back({right[i], strip.color});
        out.push_back({right[i + 1], strip.color});
        out.push_back({left[i], strip.color});
        out.push_back({right[i + 1], strip.color});
        out.push_back({left[i + 1], strip.color});
    }
}

void LineBatch::Draw(const std::vector<LineVertex>& vertices) {
    if (vertices.empty()) return;
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                              reinterpret_cast<void*>(offsetof(LineVertex, color)));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::size_t bytes = vertices.size() * sizeof(LineVertex);
    if (bytes > capacity_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices.data(), GL_STREAM_DRAW);
        capacity_ = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}
