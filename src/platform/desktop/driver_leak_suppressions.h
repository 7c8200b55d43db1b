// Mesa's EGL and llvmpipe keep a few allocations until the process ends; LeakSanitizer would call
// them leaks of ours. The driver libraries are pinned in memory (dlclose would leave their frames
// nameless) and only leaks from inside them are suppressed; our own code stays checked.
// Include this in exactly one file of each sanitized binary that opens GL.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM-15.so\n";
}

namespace render_leaks {
struct PinDriver {
    PinDriver() {
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);  // a missing one is simply not pinned
    }
};
inline const PinDriver kPinDriver;
}  // namespace render_leaks
