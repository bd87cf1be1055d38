// random.cpp: the program's random source.
#include "forms/random.h"

#include <chrono>

namespace forms {

namespace {
std::unique_ptr<RandomSource>& current() {
  static std::unique_ptr<RandomSource> source = std::make_unique<SeededRandom>();
  return source;
}
}  // namespace

// The time of day, which differs from one start of the program to the next (a steady clock need
// not: in a browser it counts from the page's loading).
void SeededRandom::seedFromClock() {
  state_ = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

float SeededRandom::next() {
  // splitmix64: every seed, 0 included, gives a full-period, well-mixed sequence.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;  // 24 bits: exact in a float, below 1
}

void Randomize() { current()->seedFromClock(); }

float Rnd() { return current()->next(); }

std::unique_ptr<RandomSource> SetRandomSource(std::unique_ptr<RandomSource> source) {
  std::swap(current(), source);
  return source;
}

}  // namespace forms
