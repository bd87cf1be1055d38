// form1.h: the puzzle's one window, Form1: its controls as designed, and every procedure it owns.
// Each handler is a short step: the event to the board (board/board.h), the window following the
// board (follow.cpp), the completion check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/keys.h"
#include "forms/menu_item.h"
#include "forms/picture_box.h"
#include "forms/picture_file.h"
#include "forms/timer.h"

class Form1 : public forms::Form {
 public:
  // Decodes the stored photograph itself.
  Form1();
  // Takes the photograph from a decoding the caller started earlier (the program starts it
  // before the platform, which it does not need). It is collected, once, while the controls are
  // made.
  explicit Form1(forms::DecodingJpeg decodingPhoto);
  static forms::DecodingJpeg DecodePhoto();

  // ---- controls, as designed
  forms::PictureBox Picture1;                       // hidden; the photograph the tiles come from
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
  // A file dropped on the window: played with, as a picture of the player's own.
  void Form_FileDropped(const forms::FileIn& file);

  // ---- a picture of the player's own, in place of the photograph (own_picture.cpp)
  // Plays with the picture in `file` from now on: upright, cut to the photograph's shape around
  // its centre and made its size, shown by the tiles and the reference picture as the photograph
  // is, and the board shuffled anew. A file that gives no picture is said in a message box, and
  // the game goes on with the picture and board it had.
  void OpenPicture(const forms::FileIn& file);
  // Ctrl+O: the platform's open dialog, and the file chosen, if any, opened.
  void ChoosePicture();
  // The picture to play with from the start (the command line): taken as the window loads, in
  // place of the photograph, and the greeting about the photograph is left out. A file that
  // gives no picture is said as the window first becomes active, before the greetings.
  void SetStartPicture(forms::FileIn file);

  // ---- the board: where every tile stands, and whether tile 11 is shown. The tiles on screen
  // follow it after every change.
  const board::Board& board() const { return board_; }
  // Puts the board as given, and the window follows it (for tests and tools; the game itself
  // changes it only by its moves).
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
  // What every key-down handler does with a key: Ctrl+O opens a picture, any other goes to
  // MoveByKey.
  void KeyPressed(int KeyCode, std::int16_t Shift);
  // The Shuffle button's work, unsaid: 1250 random arrow keys, then tile 11 hidden.
  void Shuffle();
  // The tiles painted with their shares of Picture1's picture (loading, and a new picture).
  void PaintTiles();
  // Takes the picture in `file` for Picture1 and Picture3 and shuffles: false, and why, if the
  // file gives none (and nothing changed).
  bool TakePicture(const forms::FileIn& file, forms::PictureFault& fault);
  // The names of the files the open dialog offers ("*.jpg").
  static const std::vector<std::string>& PicturePatterns();
  // The message for a file that gave no picture: its name and the reason, in one line.
  static std::string PictureFaultMessage(const std::string& name, forms::PictureFault fault);
  // After a player's move: the window follows it, and the move is said to assistive technology.
  // The shuffle's moves are neither, one by one: it follows the board once, at its end.
  void Moved(const board::Slide& slid);

  // ---- the window following the game (follow.cpp), after every change of the board and of
  // nothing else. Follow places and describes only what a move moved: the tiles it slid and the
  // gap's tile they changed places with; FollowAll every tile. Both then show or hide tile 11 as
  // the board says, describe the board as a whole, end the fireworks if the board changed under
  // them, and set the timer.
  void Follow(const board::Slide& slid);
  void FollowAll();
  void PlaceTile(int tile);  // where the board says, described by where it stands
  void Followed(bool boardChanged);

  // ---- the fireworks (celebration.cpp)
  // Whether the fireworks have a show to play: the board solved and shown whole, and its show
  // not over yet.
  bool ShowPending() const;
  // The board changed: a show under way ends at once, and the next completion plays one again.
  void EndCelebration();
  // The one place the timer's state is decided, from the game's: it wakes the program only while
  // a show is pending, and rests (stays on, the program sleeps) otherwise. Called after every
  // change of the board, of tile 11, of the timer's switch and of the show.
  void UpdateTimer();
  void PlayCelebrationFrame();
  // Draws the particle at SearchIndex on the reference picture, unless it has left the sky.
  void DrawParticle();
  void DrawCelebrationFrame(int first, int last);
  void PlaceSparks(double spread, double sunk, int tick);

  board::Board board_;
  std::optional<forms::FileIn> startPicture_;  // until loading takes it
  bool ownPictureAtStart_ = false;
  std::string startFault_;  // what to say of a start picture that gave none, until said
  bool Shuffling = false;
  std::int16_t SearchIndex = 0;        // the particle DrawParticle draws
  std::int16_t SecondSearchIndex = 0;  // the shuffle's pass
  std::array<Particle, ParticleCount> Particles{};

  enum class Celebration { Waiting, Rocket, Burst, Still, Over };
  Celebration celebration_ = Celebration::Waiting;
  int burstTick_ = 0;
};
