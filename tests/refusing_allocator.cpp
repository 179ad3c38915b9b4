// An allocator that refuses large blocks, loaded into the built program with
// LD_PRELOAD so that running out of memory can be tested on any machine.
// Every form of operator new and delete is replaced; the program allocates
// through nothing else.
//
//   TRIVERT_REFUSE_FROM=bytes   refuse every block of at least that size
//   TRIVERT_REFUSE_AFTER=count  but let the first `count` of them through
//
// Without TRIVERT_REFUSE_FROM nothing is refused.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Text without leading digits converts to 0, which for TRIVERT_REFUSE_FROM means that nothing is
// refused.
std::size_t setting(const char* name, std::size_t otherwise) {
  const char* text = std::getenv(name);
  return text == nullptr ? otherwise : static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
}

// Decides the fate of one request. The settings are read once, on the first allocation, so later
// changes to the environment have no effect. Smaller blocks return early and do not use up the
// allowance: with from 1000 and after 2, requests of 1000, 500, 2000 and 1000 bytes give three
// passes and then a refusal.
bool refuses(std::size_t size) {
  static const std::size_t refuse_from = setting("TRIVERT_REFUSE_FROM", 0);
  static std::atomic<std::size_t> let_through{setting("TRIVERT_REFUSE_AFTER", 0)};
  if (refuse_from == 0 || size < refuse_from) return false;
  std::size_t left = let_through.load();
  while (left > 0) {
    // A failed exchange reloads `left`, so threads racing for the last pass cannot both get it.
    // The count stops at zero and does not wrap, so every large block after that is refused.
    if (let_through.compare_exchange_weak(left, left - 1)) return false;
  }
  return true;
}

void* take(std::size_t size, std::size_t alignment) {
  if (refuses(size)) return nullptr;
  // malloc(0) may return null, which callers here would take for a refusal.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100 bytes
  // at alignment 64 become 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Turns a refusal, or a real lack of memory, into the exception that the ordinary forms of new
// must throw. The nothrow forms call take directly and pass the null on.
void* take_or_throw(std::size_t size, std::size_t alignment) {
  void* block = take(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// The alignment malloc already guarantees, so take uses malloc for the forms without an alignment
// argument.
constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return take_or_throw(size, kPlain); }
void* operator new[](std::size_t size) { return take_or_throw(size, kPlain); }
// The compiler picks the aligned forms for types that need more than the default alignment of new.
void* operator new(std::size_t size, std::align_val_t alignment) {
  return take_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return take_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return take(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return take(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return take(size, static_cast<std::size_t>(alignment));
}

// free accepts blocks from both malloc and aligned_alloc, and null, so every form of delete can
// ignore its size and alignment. If take ever gets memory another way, all of these must change
// with it.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
// The nothrow forms of delete run when a constructor throws after a nothrow new.
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
