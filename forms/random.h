// random.h: the program's random source: single-precision numbers uniform in [0, 1).
#pragma once

#include <cstdint>
#include <memory>

namespace forms {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Starts a new sequence from the clock.
  virtual void seedFromClock() = 0;
  // The next number, 0 <= r < 1.
  virtual float next() = 0;
};

// The default source: a 64-bit generator whose top 24 bits make each number, so every value is
// a multiple of 2^-24 and 1.0 never comes out.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed = 0) : state_(seed) {}
  void seed(std::uint64_t seed) { state_ = seed; }
  void seedFromClock() override;
  float next() override;
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_;
};

// Seeds the program's source from the clock.
void Randomize();
// The next number of the program's source.
float Rnd();

// Replaces the program's source (tests fix the sequence this way); returns the previous one.
std::unique_ptr<RandomSource> SetRandomSource(std::unique_ptr<RandomSource> source);

}  // namespace forms
