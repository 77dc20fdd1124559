// ShaderProgram: one linked GL program built from a vertex and a fragment body. The bodies are written in the
// common subset of GLSL 3.30 core and GLSL ES 3.00, so the same text runs on the desktop and on phones; the
// version line (and the ES precision line) is prepended here depending on the context in use.
#pragma once

#include <string>

#include "platform/Math.h"

namespace platform::sdl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Whether shaders get the GLSL ES header; set once after the context is made.
    static void setEs(bool es);
    static bool es();
    // The header that goes in front of every body ("#version 330 core" or "#version 300 es" + precision).
    static std::string header(bool es);

    // Compiles and links; on failure logs the compiler's message and returns false.
    bool build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody);
    void use() const;
    unsigned id() const { return program; }
    int uniform(const char* name) const;

    void set(const char* name, float v) const;
    void set(const char* name, const Vec2& v) const;
    void set(const char* name, const Vec3& v) const;
    void set(const char* name, const Vec4& v) const;
    void set(const char* name, const Mat4& m) const;
    void set(const char* name, const glm::mat3& m) const;
    void setInt(const char* name, int v) const;

private:
    unsigned program = 0;
};

}  // namespace platform::sdl
