#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <string>

namespace engine {

// A linked GLSL 3.30 program with its uniform locations looked up once by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // GLSL 3.30 sources without their #version line; defines ("#define X 1\n" lines) go before
    // both. False with the compiler's or linker's message.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error, const std::string& defines = {});
    void use() const;
    unsigned id() const { return program_; }

    void set(const char* name, int value);
    void set(const char* name, float value);
    void set(const char* name, const glm::vec2& value);
    void set(const char* name, const glm::vec3& value);
    void set(const char* name, const glm::vec4& value);
    void set(const char* name, const glm::mat3& value);
    void set(const char* name, const glm::mat4& value);

private:
    int location(const char* name);

    unsigned program_ = 0;
    std::map<std::string, int, std::less<>> locations_;
};

}  // namespace engine
