#pragma once
// The game's sound effects, synthesized: weapons, explosions, pick-up, menu
// click, warp-out and game over. Each comes back finished (DC removed, edges
// faded, loudness set) at kEffectRate, mono.
#include <string>
#include <vector>

#include "Synth.h"

namespace selvira::assets::audio {

inline constexpr int kEffectRate = 22050;

struct TEffect {
  std::string Name;  // the name the game plays it by
  TSignal Samples;
};

// All eleven effects in archive order.
std::vector<TEffect> SynthesizeEffects();

}  // namespace selvira::assets::audio
