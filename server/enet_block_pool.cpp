/*
 * Serves ENet's memory from per-thread lists of freed blocks, one list per size class. Allocate
 * takes the block freed last or mallocs a new one, and Release finds the class in the header just
 * before the memory. A block freed on another thread than the one that allocated it joins the
 * freeing thread's list, so the lists need no lock.
 */
#include "server/enet_block_pool.h"

#include <enet/enet.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace bf::server {

namespace {
// Each block starts with its class, so a free needs no size.
struct alignas(std::max_align_t) BlockHeader {
  size_t sizeClass;
};
constexpr size_t CLASSES = 7;  // 64 B .. 4 KiB of payload
constexpr size_t LARGE = CLASSES;
constexpr size_t MAX_KEPT = 1 << 16;  // blocks kept per class and thread; the rest go back

constexpr size_t ClassSize(size_t c) { return size_t{64} << c; }

size_t ClassOf(size_t bytes) {
  for (size_t c = 0; c < CLASSES; ++c)
    if (bytes <= ClassSize(c)) return c;
  return LARGE;
}

struct ThreadPool {
  std::array<std::vector<BlockHeader*>, CLASSES> free;
  ~ThreadPool() {
    for (auto& list : free)
      for (BlockHeader* b : list) std::free(b);
  }
};
thread_local ThreadPool pool;

void* Allocate(size_t bytes) {
  size_t c = ClassOf(bytes);
  BlockHeader* b = nullptr;
  if (c != LARGE && !pool.free[c].empty()) {
    b = pool.free[c].back();
    pool.free[c].pop_back();
  } else {
    // Takes the full size of the class, so the block fits later requests of it: 100 bytes is class
    // 1 and gets 128. Above 4096 the exact size is taken, and Release never keeps such a block.
    b = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + (c == LARGE ? bytes : ClassSize(c))));
    if (!b) return nullptr;
    b->sizeClass = c;
  }
  return b + 1;
}

void Release(void* memory) {
  if (!memory) return;
  BlockHeader* b = static_cast<BlockHeader*>(memory) - 1;
  if (b->sizeClass == LARGE || pool.free[b->sizeClass].size() >= MAX_KEPT) return std::free(b);
  pool.free[b->sizeClass].push_back(b);
}

void OutOfMemory() { throw std::bad_alloc(); }
}  // namespace

void InstallEnetBlockPool() {
  ENetCallbacks callbacks{};
  callbacks.malloc = Allocate;
  callbacks.free = Release;
  callbacks.no_memory = OutOfMemory;
  enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
}

}  // namespace bf::server
