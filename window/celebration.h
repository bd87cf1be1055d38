// celebration.h: the fixed numbers of the celebration's particle table, in twips of the reference
// picture (15 to the pixel), named once for loading, the shuffle and the show.
#pragma once

#include <cstdint>

namespace celebration {

inline constexpr std::int16_t LaunchX = 2000;  // every particle's X at load: the burst's centre
inline constexpr std::int16_t GroundY = 2440;  // the rocket's Y at load and after each shuffle
inline constexpr std::int16_t BurstY = 500;    // the sparks' Y at load: where the rocket bursts
// A particle at this X or beyond is not drawn, nor one at this Y or below.
inline constexpr std::int16_t OffSkyX = 4300;
inline constexpr std::int16_t BelowGroundY = 2460;
inline constexpr float ParticleRadius = 25;
inline constexpr int SparksPerGroup = 15;  // three groups, each a ring of sparks

}  // namespace celebration
