#pragma once
// A linked GLSL program (version 330 core). Uniform locations are asked of the
// driver by name on each call: what is set many times a frame keeps them.

#include <string>
#include <utility>
#include <vector>

#include "frontend/gl_api.h"

namespace qv {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; attributes are bound to the given locations before
    // linking. False with the driver's log in error.
    bool Build(GlApi& gl, const char* vertexSource, const char* fragmentSource,
               const std::vector<std::pair<int, const char*>>& attributes, std::string& error);
    void Use() const { gl_->UseProgram(program_); }
    // Location of a uniform, -1 when the program has none of that name (calls on -1 are ignored by GL).
    GLint Uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }

private:
    GlApi* gl_ = nullptr;
    GLuint program_ = 0;
};

}  // namespace qv
