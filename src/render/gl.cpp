/*
 * Defines the desktop's GL function pointers, fills them through the host's lookup and can swap
 * them for counting wrappers. Load must succeed before CountCalls, which saves the pointers it
 * finds and restores them when switched off.
 */
#include "render/gl.h"

// WebGL 2 links its entry points directly (gl.h); only the desktop looks them up.
#if !defined(__EMSCRIPTEN__)
namespace gl {
#define THRONG_GL_DEFINE(type, name) type name = nullptr;
THRONG_GL_FUNCTIONS(THRONG_GL_DEFINE)
#undef THRONG_GL_DEFINE

bool Load(ProcLookup lookup, const char** missing) {
// Stops at the first missing name; pointers loaded before it stay set.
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

namespace {
long long calls = 0;
bool counting = false;

template <typename T>
struct Counted;
template <typename R, typename... A>
struct Counted<R (*)(A...)> {
    // The saved pointer's address is a template argument, so each entry point gets its own plain
    // function that fits the same pointer type.
    template <R (**Real)(A...)>
    static R Call(A... a) {
        ++calls;
        return (*Real)(a...);
    }
};

#define THRONG_GL_REAL(type, name) type real##name = nullptr;
THRONG_GL_FUNCTIONS(THRONG_GL_REAL)
#undef THRONG_GL_REAL
}  // namespace

void CountCalls(bool on) {
    // Swapping twice would save a wrapper as the real function, and it would then call itself
    // forever.
    if (on == counting) return;
    counting = on;
    calls = 0;
#define THRONG_GL_SWAP(type, name)                         \
    if (on) {                                              \
        real##name = name;                                 \
        name = &Counted<type>::template Call<&real##name>; \
    } else {                                               \
        name = real##name;                                 \
    }
    THRONG_GL_FUNCTIONS(THRONG_GL_SWAP)
#undef THRONG_GL_SWAP
}

long long CallCount() {
    return calls;
}
}  // namespace gl
#endif
