// Memory for game objects and components, recycled by size.
//
// Crowds grow and shrink every few frames: each member is a handful of objects and a dozen
// components, made and freed again and again. Their blocks are kept on per-size free lists (one set
// per thread, in steps of 16 bytes up to 1 KiB) instead of going back to the general allocator.
// Only memory is reused: every object is still constructed afresh, so nothing of a freed one
// survives. Larger blocks, and every block in a sanitizer build (so that use after free is still
// caught), go straight to operator new and delete.
#pragma once

#include <cstddef>

namespace engine::block_pool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;  // size: as given to Allocate

}  // namespace engine::block_pool
