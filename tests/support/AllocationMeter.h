#pragma once
// Counts the heap memory a piece of code takes: the most bytes it held at
// once beyond what was held when the meter started, from every allocation
// (operator new, malloc, libraries' own) as the address sanitizer's
// allocator sees them. Without the sanitizer there is no count (Available()
// is false).
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_ALLOCATION_METER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARO_ALLOCATION_METER 1
#endif
#endif

#if KELVARO_ALLOCATION_METER
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace testmem {

class AllocationMeter {
 public:
  AllocationMeter() {
    Install();
    start_ = Held().load();
    Peak().store(start_);
  }
  static bool Available() {
#if KELVARO_ALLOCATION_METER
    return true;
#else
    return false;
#endif
  }
  // The most bytes held at once since the meter started, beyond the start.
  int64_t PeakBytes() const { return Peak().load() - start_; }
  // Bytes held now beyond the start.
  int64_t HeldBytes() const { return Held().load() - start_; }

 private:
  static std::atomic<int64_t>& Held() {
    static std::atomic<int64_t> held{0};
    return held;
  }
  static std::atomic<int64_t>& Peak() {
    static std::atomic<int64_t> peak{0};
    return peak;
  }
#if KELVARO_ALLOCATION_METER
  static void OnMalloc(const volatile void*, size_t size) {
    const int64_t now = Held().fetch_add(int64_t(size)) + int64_t(size);
    int64_t peak = Peak().load();
    while (now > peak && !Peak().compare_exchange_weak(peak, now)) {
    }
  }
  static void OnFree(const volatile void* p) { Held().fetch_sub(int64_t(__sanitizer_get_allocated_size(p))); }
  static void Install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
  }
#else
  static void Install() {}
#endif
  int64_t start_ = 0;
};

}  // namespace testmem
