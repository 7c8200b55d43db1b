#include "engine/block_pool.h"

#include <new>

namespace engine::block_pool {

namespace {

// GCC says AddressSanitizer with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBypass = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBypass = true;
#else
constexpr bool kBypass = false;
#endif
#else
constexpr bool kBypass = false;
#endif

constexpr std::size_t kStep = 16;  // operator new's alignment, kept by every bucket's size
constexpr std::size_t kLargest = 1024;

struct FreeBlock {
    FreeBlock* next;
};
// Trivially destructible, so nothing is torn down under an object freed late at exit.
thread_local FreeBlock* t_free[kLargest / kStep + 1];

bool Pooled(std::size_t size) {
    return !kBypass && size > 0 && size <= kLargest;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t bucket = (size + kStep - 1) / kStep;
    if (FreeBlock* b = t_free[bucket]) {
        t_free[bucket] = b->next;
        return b;
    }
    return ::operator new(bucket* kStep);
}

void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooled(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t bucket = (size + kStep - 1) / kStep;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t_free[bucket];
    t_free[bucket] = b;
}

}  // namespace engine::block_pool
