/*
 * Turns a pair of GLSL sources into one linked program. Build sends each source through Compile,
 * which first adapts the version line to the context, then links the two shaders and lets go of
 * them. Any failure ends the build with a message naming its stage. The program belongs to the
 * object and is deleted through the GlApi that Build was given, so that API must outlive it.
 */
#include "frontend/shader_program.h"

namespace qv {

namespace {

// The sources are written for OpenGL 3.3 core; WebGL 2 takes the same code as GLSL ES 3.00 once
// its version line says so and the precision it must name is set.
std::string SourceForContext(const char* source) {
    std::string text = source;
#ifdef __EMSCRIPTEN__
    const std::string desktop = "#version 330 core";
    // Matches at position 0 only; a source with anything before its version line passes through
    // unchanged.
    if (text.compare(0, desktop.size(), desktop) == 0)
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;");
#endif
    return text;
}

GLuint Compile(GlApi& gl, GLenum kind, const char* desktopSource, std::string& error) {
    const std::string text = SourceForContext(desktopSource);
    const char* source = text.c_str();
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, so the message is a terminated string even if the driver writes nothing;
        // longer logs are cut at 2047 characters.
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (gl_ && program_) gl_->DeleteProgram(program_);
}

bool ShaderProgram::Build(GlApi& gl, const char* vertexSource, const char* fragmentSource,
                          const std::vector<std::pair<int, const char*>>& attributes, std::string& error) {
    gl_ = &gl;
    GLuint vertex = Compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return false;
    GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        gl.DeleteShader(vertex);
        return false;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vertex);
    gl.AttachShader(program_, fragment);
    // Bound locations take effect only at the next link, so this has to come before LinkProgram.
    for (const auto& [location, name] : attributes) gl.BindAttribLocation(program_, static_cast<GLuint>(location), name);
    gl.LinkProgram(program_);
    // A shader still attached is only marked for deletion and goes away with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint ok = 0;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        // The failed program stays in program_, and the destructor deletes it.
        return false;
    }
    return true;
}

}  // namespace qv
