// form1.h: the puzzle's one window, Form1: its controls as designed, and every procedure it owns.
// Each handler is a short step: the event to the board (board/board.h), the tiles placed where
// the board says, the completion check.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/keys.h"
#include "forms/menu_item.h"
#include "forms/picture_box.h"
#include "forms/timer.h"

class Form1 : public forms::Form {
  // The photograph, decoding on a helper thread while the controls are being made. Collected
  // once, in the constructor.
  forms::DecodingJpeg decodingPhoto_;

 public:
  // Decodes the stored photograph itself.
  Form1();
  // Takes the photograph from a decoding the caller started earlier (the program starts it
  // before the platform, which it does not need).
  explicit Form1(forms::DecodingJpeg decodingPhoto);
  static forms::DecodingJpeg DecodePhoto();

  // ---- controls, as designed
  forms::PictureBox Picture1;                       // hidden; holds the photograph the tiles come from
  forms::ControlArray<forms::PictureBox> Picture2;  // the twelve tiles; tile k's home is cell k
  forms::CommandButton Command1;                    // Shuffle
  forms::PictureBox Picture3;                       // the whole photograph, for reference
  forms::Timer Timer1;                              // 20 ms, off until the puzzle is solved
  forms::MenuItem Maker;                            // credits

  // ---- procedures
  // Completion check: after every key press and tile click. When every tile stands in its home
  // cell it shows tile 11, starts Timer1 and congratulates the player. Silent while shuffling.
  void Hantei();
  // Shuffle button, and the last step of loading: 1250 random arrow keys, then tile 11 hidden.
  void Command1_Click();
  // The first activation of the window: the two greeting messages, in order.
  void Form_Activate();
  void Form_KeyDown(forms::KeyCode& KeyCode, std::int16_t Shift);
  // Sizes, places and paints the tiles in their home cells, fills the particle table, hides
  // tile 11 and shuffles. Runs once, before the window is first shown.
  void Form_Load();
  void Command1_KeyDown(forms::KeyCode& KeyCode, std::int16_t Shift);
  // The credits message; the board is left as it was.
  void Maker_Click();
  // Slides the clicked tile, and every tile between it and the gap, one cell toward the gap.
  void Picture2_Click(std::int16_t Index);  // 0 <= Index < 12
  void Picture2_KeyDown(std::int16_t Index, forms::KeyCode& KeyCode, std::int16_t Shift);
  // Every 20 ms once the puzzle has been solved: plays the fireworks over the reference picture
  // once per completion, and otherwise returns at once.
  void Timer1_Timer();

  // ---- the board: where every tile stands, and whether tile 11 is shown. The tiles on screen
  // follow it after every change.
  const board::Board& board() const { return board_; }
  // Puts the board as given, tiles placed and tile 11 shown or hidden accordingly (for tests
  // and tools; the game itself changes it only by its moves).
  void SetBoard(const board::Board& board);

  // One entry of the fireworks drawn on the reference picture, in its twip coordinates.
  struct Particle {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    float Angle = 0;         // radians
    forms::Color Color = 0;  // 0x00BBGGRR
  };
  static constexpr int ParticleCount = 46;
  const std::array<Particle, ParticleCount>& particles() const { return Particles; }
  bool shuffling() const { return Shuffling; }

 private:
  // Slides the tile next to the gap in the arrow key's direction into the gap, if there is one;
  // then runs the completion check, whatever the key.
  void MoveByKey(int KeyCode);
  // After a move: the tiles placed, and what slid said to assistive technology.
  void Moved(const board::Slide& slid);
  // The tiles where the board says, tile 11 shown or hidden as it says, and described by where
  // they stand.
  void PlaceTiles();
  // Draws the particle at SearchIndex on the reference picture, unless it has left the sky.
  void DrawParticle();
  void DrawCelebrationFrame(int first, int last);
  void PlaceSparks(double spread, double sunk, int tick);

  board::Board board_;
  bool Shuffling = false;
  std::int16_t SearchIndex = 0;        // the particle DrawParticle draws
  std::int16_t SecondSearchIndex = 0;  // the shuffle's pass
  std::array<Particle, ParticleCount> Particles{};

  enum class Celebration { Waiting, Rocket, Burst, Still, Over };
  Celebration celebration_ = Celebration::Waiting;
  int burstTick_ = 0;
};
