// celebration.cpp: fireworks over the reference picture after the puzzle is solved.
//
// The show runs on Timer1's ticks: a rocket (particle 0) rises from the ground, then three rings
// of 15 sparks (particles 1 to 45) burst from one point, sink a little and go out one by one.
// It is drawn into the reference picture's persistent drawing, above the photograph, and
// cleared when it ends, so the photograph itself is never touched. It plays once per
// completion: a move that breaks the solved board, or a shuffle, ends it at once, and the next
// completion plays it again. Between shows the timer rests, so that a solved game left open costs
// no CPU (UpdateTimer decides, after every change). All positions are twips of the reference
// picture.
//
// A player who asked for less motion (forms::PrefersReducedMotion) gets a still display instead:
// the three rings as they stand at their widest, for as long as the show would last.
#include <cmath>

#include "forms/application.h"
#include "window/celebration.h"
#include "window/form1.h"

namespace {
using celebration::BurstY;
using celebration::GroundY;
constexpr int RocketRise = 40;                      // per tick: about a second from ground to burst
constexpr int BurstTicks = 100;                     // two seconds of sparks
constexpr int FadeTicks = 30;                       // over which the sparks go out, one by one
constexpr double RingRadius[] = {1500, 1050, 600};  // how far each group's sparks fly
constexpr double Sinking = 0.12;                    // twips per tick squared
constexpr int StillTicks = 150;                     // the still display's three seconds
}  // namespace

void Form1::DrawParticle() {
  const Particle& p = Particles[static_cast<std::size_t>(SearchIndex)];
  if (p.Y >= celebration::BelowGroundY || p.X >= celebration::OffSkyX) return;
  Picture3.SetFillColor(p.Color);
  Picture3.Circle(p.X, p.Y, celebration::ParticleRadius, p.Color);
}

void Form1::DrawCelebrationFrame(int first, int last) {
  Picture3.Cls();
  for (SearchIndex = static_cast<std::int16_t>(first); SearchIndex <= last; ++SearchIndex)
    DrawParticle();
}

bool Form1::ShowPending() const {
  return board_.gapTileShown() && board_.solved() && celebration_ != Celebration::Over;
}

void Form1::EndCelebration() {
  if (celebration_ != Celebration::Waiting && celebration_ != Celebration::Over) Picture3.Cls();
  celebration_ = Celebration::Waiting;
}

void Form1::UpdateTimer() {
  if (ShowPending())
    Timer1.Wake();
  else
    Timer1.Rest();
}

void Form1::Timer1_Timer() {
  if (ShowPending()) PlayCelebrationFrame();
  UpdateTimer();
}

// One tick of the show: the rocket rising, the sparks spreading and going out, or the still
// display standing; the end of it clears the drawing.
void Form1::PlayCelebrationFrame() {
  switch (celebration_) {
    case Celebration::Over: return;
    case Celebration::Waiting:
      Particles[0].Y = GroundY;
      if (forms::PrefersReducedMotion()) {
        PlaceSparks(1.0, 0, 0);
        DrawCelebrationFrame(1, ParticleCount - 1);
        celebration_ = Celebration::Still;
        burstTick_ = 0;
        return;
      }
      celebration_ = Celebration::Rocket;
      [[fallthrough]];
    case Celebration::Rocket:
      Particles[0].Y = static_cast<std::int16_t>(Particles[0].Y - RocketRise);
      if (Particles[0].Y > BurstY) {
        DrawCelebrationFrame(0, 0);
        return;
      }
      celebration_ = Celebration::Burst;
      burstTick_ = 0;
      [[fallthrough]];
    case Celebration::Burst: break;
    case Celebration::Still:
      if (++burstTick_ > StillTicks) {
        Picture3.Cls();
        celebration_ = Celebration::Over;
      }
      return;
  }

  if (++burstTick_ > BurstTicks) {
    Picture3.Cls();
    celebration_ = Celebration::Over;
    return;
  }
  const double t = burstTick_;
  // Fast at first, then slowing.
  PlaceSparks(1.0 - std::pow(1.0 - t / BurstTicks, 2), Sinking * t * t, burstTick_);
  DrawCelebrationFrame(1, ParticleCount - 1);
}

// The sparks `spread` of the way out to their rings (0 to 1), sunk by `sunk`; those whose time
// to go out has come by `tick` off the sky.
void Form1::PlaceSparks(double spread, double sunk, int tick) {
  for (int i = 1; i < ParticleCount; ++i) {
    Particle& p = Particles[static_cast<std::size_t>(i)];
    const int group = (i - 1) / celebration::SparksPerGroup;
    const int goesOutAt = BurstTicks - FadeTicks + (i * 7) % FadeTicks;
    if (tick > goesOutAt) {
      p.X = celebration::OffSkyX;
      continue;
    }
    const double reach = RingRadius[group] * spread;
    p.X = static_cast<std::int16_t>(std::lround(celebration::LaunchX + reach * std::cos(p.Angle)));
    p.Y = static_cast<std::int16_t>(std::lround(BurstY + reach * std::sin(p.Angle) + sunk));
  }
}
