#include "render/gl.h"

// WebGL 2 links its entry points directly (gl.h); only the desktop looks them up.
#if !defined(__EMSCRIPTEN__)
namespace gl {
#define THRONG_GL_DEFINE(type, name) type name = nullptr;
THRONG_GL_FUNCTIONS(THRONG_GL_DEFINE)
#undef THRONG_GL_DEFINE

bool Load(ProcLookup lookup, const char** missing) {
#define THRONG_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    THRONG_GL_FUNCTIONS(THRONG_GL_LOAD)
#undef THRONG_GL_LOAD
    return true;
}
}  // namespace gl
#endif
