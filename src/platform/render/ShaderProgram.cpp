#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace {

GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Shader {} ({}): {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the compiled stages really go: a shader only flagged for deletion lives on with
    // the program that holds it, with the driver's whole compiler output (megabytes each).
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("Shader {} (link): {}", name, log.data());
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    locations_.clear();
    return true;
}

void ShaderProgram::Use() const { glUseProgram(id_); }

GLint ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

void ShaderProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void ShaderProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void ShaderProgram::Set(const char* u, Vec2 v) { glUniform2f(Location(u), v.x, v.y); }
void ShaderProgram::Set(const char* u, Vec3 v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* u, Color v) { glUniform4f(Location(u), v.r, v.g, v.b, v.a); }
void ShaderProgram::Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.Data()); }

void ShaderProgram::Set3x3(const char* u, const Mat4& m) {
    const float n[9] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1],
                        m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]};
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, n);
}
