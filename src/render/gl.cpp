#include "render/gl.h"

#include <SDL2/SDL_video.h>

namespace gl {
#define THRONG_GL_DEFINE(type, name) type name = nullptr;
THRONG_GL_FUNCTIONS(THRONG_GL_DEFINE)
#undef THRONG_GL_DEFINE

bool Load(const char** missing) {
#define THRONG_GL_LOAD(type, name)                                            \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) {                                                              \
        if (missing) *missing = "gl" #name;                                   \
        return false;                                                         \
    }
    THRONG_GL_FUNCTIONS(THRONG_GL_LOAD)
#undef THRONG_GL_LOAD
    return true;
}
}  // namespace gl
