// Mesa's EGL and llvmpipe keep a few allocations until the process ends; LeakSanitizer would call
// them leaks of these tests. The driver libraries are pinned in memory (dlclose would leave their
// frames nameless) and only leaks from inside them are suppressed; our own code stays checked.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM-15.so\n";
}

namespace {
struct PinDriver {
    PinDriver() {
        for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_LAZY | RTLD_NODELETE);  // a missing one is simply not pinned
    }
};
const PinDriver kPinDriver;
}  // namespace
