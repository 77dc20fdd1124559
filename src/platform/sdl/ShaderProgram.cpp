/*
 * Turns a pair of GLSL bodies into a linked GL program and feeds it uniforms. The dialect flag is
 * shared by the whole process and read when a program is built, so it must be set before the first
 * build; later changes leave linked programs alone. After a successful build, use() has to come
 * before the setters, because they write to whichever program is current.
 */
#include "platform/sdl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/Log.h"

namespace platform::sdl {

namespace {
bool useEs = false;

unsigned compile(const std::string& name, GLenum kind, const std::string& source) {
    unsigned s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts a longer log to fit and still ends it with a null, so the buffer can be appended
        // as a C string.
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error("shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

void ShaderProgram::setEs(bool es) {
    useEs = es;
}
bool ShaderProgram::es() {
    return useEs;
}

// GLSL wants the version line ahead of all other code, so a body must not carry its own. ES
// fragment shaders have no default float precision and would not compile without the second line.
std::string ShaderProgram::header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

// Needs the GL context still current, so owners must go before it does.
ShaderProgram::~ShaderProgram() {
    if (program) glDeleteProgram(program);
}

bool ShaderProgram::build(const std::string& name, const std::string& vertexBody,
                          const std::string& fragmentBody) {
    unsigned vs = compile(name, GL_VERTEX_SHADER, header(useEs) + vertexBody);
    // Compiled even if the vertex stage failed, so one run logs the errors of both.
    unsigned fs = compile(name, GL_FRAGMENT_SHADER, header(useEs) + fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, a shader is only marked for deletion; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
        log::error("shader " + name + " (link): " + buf);
        glDeleteProgram(program);
        // Zero keeps the destructor from deleting the same name again.
        program = 0;
        return false;
    }
    return true;
}

void ShaderProgram::use() const {
    glUseProgram(program);
}
// Gives -1 for a name that is absent or that the linker dropped as unused; glUniform calls ignore
// -1, so setting such a uniform silently does nothing.
int ShaderProgram::uniform(const char* name) const {
    return glGetUniformLocation(program, name);
}
void ShaderProgram::set(const char* name, float v) const {
    glUniform1f(uniform(name), v);
}
void ShaderProgram::set(const char* name, const Vec2& v) const {
    glUniform2fv(uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* name, const Vec3& v) const {
    glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* name, const Vec4& v) const {
    glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}
// No transpose: glm stores matrices by column, as GL reads them.
void ShaderProgram::set(const char* name, const Mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
// Samplers are set here too, with the texture unit's index, such as 0 for GL_TEXTURE0.
void ShaderProgram::setInt(const char* name, int v) const {
    glUniform1i(uniform(name), v);
}

}  // namespace platform::sdl
