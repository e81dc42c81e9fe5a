#pragma once
// The numbers of generated test pages: the same sequence for the same seed
// on every machine.
#include <cstdint>
#include <initializer_list>

namespace hv::test {

class TSeededRandom {
 public:
  explicit TSeededRandom(uint32_t Seed) : seed_(Seed) {}
  // 0 .. N - 1.
  uint32_t Below(uint32_t N) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 8) % N;
  }
  const char* Pick(std::initializer_list<const char*> Items) { return Items.begin()[Below(uint32_t(Items.size()))]; }

 private:
  uint32_t seed_;
};

}  // namespace hv::test
