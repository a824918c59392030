/*
 * Fills the GL function table by asking SDL for each entry by name, and stops at the first one
 * that comes back null, leaving the pointers after it as they were.
 */
#include "frontend/gl_api.h"

#include <SDL2/SDL_video.h>

namespace qv {

bool GlApi::Load(std::string& error) {
#define QV_GL_LOAD(name, upper)                                                          \
    name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));       \
    if (!name) {                                                                          \
        error = "OpenGL function gl" #name " is missing";                                 \
        return false;                                                                     \
    }
    QV_GL_FUNCTIONS(QV_GL_LOAD)
#undef QV_GL_LOAD
    return true;
}

}  // namespace qv
