#include "support/allocation_count.h"

#include <atomic>

namespace {

std::atomic<bool> counting{false};
std::atomic<size_t> largest_allocation{0};
std::atomic<size_t> total_allocated{0};

void CountAllocation(size_t size) {
  if (!counting.load(std::memory_order_relaxed)) return;
  total_allocated.fetch_add(size, std::memory_order_relaxed);
  size_t seen = largest_allocation.load(std::memory_order_relaxed);
  while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
  }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void OnAllocation(const volatile void*, size_t size) {
  CountAllocation(size);
}
void OnRelease(const volatile void*) {}
bool InstallCounter() {
  static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
  return installed != 0;
}
}  // namespace
#else
// In front of glibc's own allocator. These are linked into a test only with this
// file, which a test pulls in from the support library by calling the functions
// above, so every other test keeps the plain malloc.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* malloc(size_t size) noexcept {
  CountAllocation(size);
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
  CountAllocation(count * size);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) noexcept {
  CountAllocation(size);
  return __libc_realloc(block, size);
}
namespace {
bool InstallCounter() {
  return true;
}
}  // namespace
#endif

bool StartCountingAllocations() {
  if (!InstallCounter()) return false;
  largest_allocation = 0;
  total_allocated = 0;
  counting = true;
  return true;
}

AllocationCount StopCountingAllocations() {
  counting = false;
  return {largest_allocation, total_allocated};
}
