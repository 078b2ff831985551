#pragma once
// A linked vertex + fragment program with cached uniform locations.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the driver's message under `name` and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void Use() const;
    bool Valid() const { return id_ != 0; }

    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, Vec2 v);
    void Set(const char* uniform, Vec3 v);
    void Set(const char* uniform, Color v);
    void Set(const char* uniform, const Mat4& m);
    // Upper-left 3x3 of `m` (normal matrices).
    void Set3x3(const char* uniform, const Mat4& m);

private:
    GLint Location(const char* uniform);

    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};
