#pragma once
// The OpenGL 3.3 core functions the front end uses, loaded from the context
// at start. Kept to what OpenGL ES 3.0 also offers, so a phone port needs no
// new calls. No loader library: the list below is the whole dependency.

#include <string>

#include <GL/glcorearb.h>

namespace qv {

#define QV_GL_FUNCTIONS(X)                                                              \
    X(Viewport, VIEWPORT) X(ClearColor, CLEARCOLOR) X(Clear, CLEAR) X(Enable, ENABLE) \
    X(Disable, DISABLE) X(BlendFunc, BLENDFUNC) X(BlendFuncSeparate, BLENDFUNCSEPARATE) \
    X(DepthFunc, DEPTHFUNC) X(DepthMask, DEPTHMASK) X(CullFace, CULLFACE)               \
    X(FrontFace, FRONTFACE) X(PolygonOffset, POLYGONOFFSET) X(Scissor, SCISSOR)         \
    X(GenVertexArrays, GENVERTEXARRAYS) X(BindVertexArray, BINDVERTEXARRAY)             \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(GenBuffers, GENBUFFERS)                 \
    X(BindBuffer, BINDBUFFER) X(BufferData, BUFFERDATA) X(BufferSubData, BUFFERSUBDATA) \
    X(DeleteBuffers, DELETEBUFFERS) X(VertexAttribPointer, VERTEXATTRIBPOINTER)         \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                 \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR) X(CreateShader, CREATESHADER)           \
    X(ShaderSource, SHADERSOURCE) X(CompileShader, COMPILESHADER)                       \
    X(GetShaderiv, GETSHADERIV) X(GetShaderInfoLog, GETSHADERINFOLOG)                   \
    X(CreateProgram, CREATEPROGRAM) X(AttachShader, ATTACHSHADER)                       \
    X(BindAttribLocation, BINDATTRIBLOCATION) X(LinkProgram, LINKPROGRAM)               \
    X(GetProgramiv, GETPROGRAMIV) X(GetProgramInfoLog, GETPROGRAMINFOLOG)               \
    X(DeleteShader, DELETESHADER) X(DeleteProgram, DELETEPROGRAM)                       \
    X(UseProgram, USEPROGRAM) X(GetUniformLocation, GETUNIFORMLOCATION)                 \
    X(Uniform1i, UNIFORM1I) X(Uniform1f, UNIFORM1F) X(Uniform2f, UNIFORM2F)             \
    X(Uniform3f, UNIFORM3F) X(Uniform4f, UNIFORM4F)                                     \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(DrawArrays, DRAWARRAYS)                     \
    X(DrawElements, DRAWELEMENTS) X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)       \
    X(GenTextures, GENTEXTURES) X(BindTexture, BINDTEXTURE) X(TexImage2D, TEXIMAGE2D)   \
    X(TexParameteri, TEXPARAMETERI) X(DeleteTextures, DELETETEXTURES)                   \
    X(ActiveTexture, ACTIVETEXTURE) X(PixelStorei, PIXELSTOREI)                         \
    X(ReadPixels, READPIXELS) X(ReadBuffer, READBUFFER) X(GetString, GETSTRING)         \
    X(GetError, GETERROR) X(Finish, FINISH)                                             \
    X(GenFramebuffers, GENFRAMEBUFFERS) X(BindFramebuffer, BINDFRAMEBUFFER)             \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS) \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER) X(BlitFramebuffer, BLITFRAMEBUFFER) \
    X(GenRenderbuffers, GENRENDERBUFFERS) X(BindRenderbuffer, BINDRENDERBUFFER)         \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE) X(DeleteRenderbuffers, DELETERENDERBUFFERS)

// Function table of one GL context; valid while that context lives.
struct GlApi {
#define QV_GL_DECLARE(name, upper) PFNGL##upper##PROC name = nullptr;
    QV_GL_FUNCTIONS(QV_GL_DECLARE)
#undef QV_GL_DECLARE

    // Fills the table from the current context; false (naming the first
    // missing function in error) when the driver lacks one.
    bool Load(std::string& error);
};

}  // namespace qv
