/*
 * Turns a pair of GLSL sources into a linked OpenGL program and feeds it uniforms by name. build()
 * compiles both stages, links them and takes the result over only when all of it succeeded. set()
 * finds a location through a cache that build() empties, and writes to whichever program is
 * current, so use() comes first.
 */
#include "engine/gl/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace engine {

namespace {

// Returns 0 on failure, a name glCreateShader never gives a working shader, with the stage and the
// driver's log in error.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A length of 0 still gets one zeroed char, so log.data() is a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const std::string& defines) {
    const std::string head = "#version 330 core\n" + defines;
    GLuint vs = compile(GL_VERTEX_SHADER, (head + vertexSource).c_str(), error);
    if (vs == 0) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, (head + fragmentSource).c_str(), error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots are fixed for every program, so one vertex layout serves them all.
    glBindAttribLocation(program, 0, "aPosition");
    // Bindings take effect at the link, so they must precede it.
    glBindAttribLocation(program, 1, "aNormal");
    glBindAttribLocation(program, 2, "aUv");
    glBindAttribLocation(program, 3, "aColor");
    glLinkProgram(program);
    // A shader attached to a program is freed along with it, so both can be let go here whether or
    // not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    // The old program goes last, so a failed rebuild leaves it usable.
    if (program_ != 0) glDeleteProgram(program_);
    program_ = program;
    locations_.clear();
    return true;
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::location(const char* name) {
    if (auto found = locations_.find(name); found != locations_.end()) return found->second;
    // A uniform the program lacks gives -1, which is cached too; glUniform calls ignore -1, so
    // variants without fog can still be sent fog values.
    const int at = glGetUniformLocation(program_, name);
    locations_.emplace(name, at);
    return at;
}

void GlProgram::set(const char* name, int value) { glUniform1i(location(name), value); }
void GlProgram::set(const char* name, float value) { glUniform1f(location(name), value); }
void GlProgram::set(const char* name, const glm::vec2& v) { glUniform2fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::vec3& v) { glUniform3fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::vec4& v) { glUniform4fv(location(name), 1, glm::value_ptr(v)); }
void GlProgram::set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
