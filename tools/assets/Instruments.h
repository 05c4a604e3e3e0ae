#pragma once
// Synthesized instruments for the music modules. Tonal samples are additive
// (band-limited by construction) and tuned so that the pattern note of their
// base pitch plays them at their own rate; sustained ones loop over a whole
// number of cycles of every partial, so the loop is seamless. Drums are
// one-shot samples played at the middle C note (see DrumNote).
#include <cstdint>
#include <string>
#include <vector>

#include "XmWriter.h"

namespace selvira::assets::music {

// One sine partial of a tonal sample.
struct TPartial {
  int Harmonic = 1;          // multiple of the base frequency
  double Amp = 1.0;
  int DetuneCycles = 0;      // extra whole cycles per loop (chorus); 0 = exact
  double Decay = 0.0;        // 1/s exponential decay (one-shots only)
};

struct TToneRecipe {
  std::string Name;
  int BaseMidi = 60;         // a C (24, 36, 48, 60, 72): the pitch the sample holds
  int TopMidi = 84;          // highest note it will play; partials are cut to stay clean there
  int RateShift = 1;         // recorded at 8363 * 2^RateShift Hz
  std::vector<TPartial> Partials;
  double Attack = 0.005;     // seconds, raised cosine
  bool Looped = false;       // loop after the attack (sustained) or one-shot
  int LoopFrames = 16384;    // loop length when looped (a power of two)
  double Seconds = 1.0;      // length of a one-shot
  double VibratoHz = 0, VibratoCents = 0, VibratoDelay = 0;
  bool RandomPhases = false; // spreads partial phases (smoother pads)
  uint64_t Seed = 1;
  double Peak = 0.9;         // peak of the stored sample, full scale = 1
  uint8_t Volume = 48, Panning = 128;
};

xm::TInstrument MakeTone(const TToneRecipe& recipe);

enum class EDrum { Kick, SoftKick, Snare, ClosedHat, OpenHat, Shaker, Crash };
xm::TInstrument MakeDrum(EDrum kind, uint8_t volume, uint8_t panning);
// The pattern note that plays a drum at its own rate.
inline constexpr int kDrumNote = 49;

// Ready-made sounds shared by the two themes.
TToneRecipe PadRecipe(const std::string& name, double brightness);
TToneRecipe PluckRecipe(const std::string& name);

}  // namespace selvira::assets::music
