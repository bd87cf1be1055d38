// game.h: what every test of the game shares, whatever back end it runs on: random sources the
// test controls, and boards written as small pictures, put on the window and read back from
// where its tiles stand.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "forms/random.h"
#include "window/form1.h"

namespace support {

// A random source that plays a fixed list of numbers, then repeats the last one, and counts
// how many it has handed out. Clock seeding is ignored.
class ScriptedRandom : public forms::RandomSource {
 public:
  explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
  void seedFromClock() override {}
  float next() override;
  int drawn() const { return drawn_; }

 private:
  std::vector<float> values_;
  int drawn_ = 0;
};

// A seeded generator for which "seeding from the clock" means starting over from its seed, so
// that a run is the same every time.
class FixedSeedRandom : public forms::SeededRandom {
 public:
  explicit FixedSeedRandom(std::uint64_t seed) : forms::SeededRandom(seed), seed_(seed) {}
  void seedFromClock() override { seed(seed_); }

 private:
  std::uint64_t seed_;
};

// While alive, the program draws from `source` (which it does not own).
class RandomOverride {
 public:
  explicit RandomOverride(forms::RandomSource& source);
  ~RandomOverride();

 private:
  std::unique_ptr<forms::RandomSource> previous_;
};

// 0.3 always makes Up, which the solved board cannot play: the start-up shuffle then leaves
// every tile at home.
inline constexpr float NeverMoves = 0.3f;

// Boards as small pictures (board/notation.h), rows separated by '/': "0 1 2 3/4 5 6 7/8 9 A ."
// puts tile k at the cell where its digit stands (A for 10) and tile 11, the gap, at the '.'.
// Tile 11 stays shown or hidden as it was.
void setBoard(Form1& form, const QString& picture);
// Every tile at home.
inline const QString Solved = QStringLiteral("0 1 2 3/4 5 6 7/8 9 A .");
// One move from solved: Left, or a click on tile 10, solves it.
inline const QString OneMoveFromSolved = QStringLiteral("0 1 2 3/4 5 6 7/8 9 . A");
// The same notation, read back from the tiles' Left and Top; a tile off every cell is said so.
QString boardPicture(const Form1& form);

}  // namespace support
