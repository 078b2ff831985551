#pragma once
// A mesh in GPU memory: one interleaved vertex buffer (position, normal, uv), an index buffer and the
// vertex array that binds them. Needs a current OpenGL context for its whole life.
#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

class GpuMesh {
public:
    GpuMesh() = default;
    explicit GpuMesh(const Mesh& mesh) { Upload(mesh); }
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;

    // Replaces the contents; an invalid mesh uploads nothing and leaves the mesh empty.
    bool Upload(const Mesh& mesh);
    void Draw() const;
    bool Empty() const { return indexCount_ == 0; }
    GLsizei IndexCount() const { return indexCount_; }

private:
    void Release();

    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLsizei indexCount_ = 0;
};
