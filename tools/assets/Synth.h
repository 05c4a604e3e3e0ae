#pragma once
// Sound synthesis helpers for the asset generator: a seeded noise source,
// band-limited oscillators, biquad filters, envelopes, edge fades, level
// measurement and the 16-bit PCM RIFF image the sound archive stores.
// Signals are mono doubles in [-1, 1] at a rate the caller keeps track of.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace selvira::assets::audio {

inline constexpr double kPi = 3.14159265358979323846;
using TSignal = std::vector<double>;

// Deterministic white noise (xorshift64*), so regenerated files are byte-identical.
class TNoiseSource {
 public:
  explicit TNoiseSource(uint64_t seed) : State_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double White();  // uniform in [-1, 1)

 private:
  uint64_t State_;
};

// Frequency of a MIDI note number (69 = A 440 Hz).
double MidiHz(double midi);

// PolyBLEP-corrected saw and pulse: `phase` in [0, 1), `step` = frequency / rate.
// Both have zero mean over a cycle (the pulse is shifted by its duty cycle).
double BlepSaw(double phase, double step);
double BlepPulse(double phase, double step, double width = 0.5);

// Phase accumulator: Advance adds frequency / rate and wraps into [0, 1).
struct TPhase {
  double Value = 0;
  double Advance(double hz, double rate);
};

// Transposed direct form II biquad (RBJ cookbook coefficients).
class TBiquad {
 public:
  static TBiquad LowPass(double rate, double hz, double q = 0.7071);
  static TBiquad HighPass(double rate, double hz, double q = 0.7071);
  static TBiquad BandPass(double rate, double hz, double q);
  // Recomputes the coefficients in place (for swept filters) keeping the state.
  void SetLowPass(double rate, double hz, double q = 0.7071);
  void SetBandPass(double rate, double hz, double q);
  double Process(double x);

 private:
  double B0_ = 1, B1_ = 0, B2_ = 0, A1_ = 0, A2_ = 0, Z1_ = 0, Z2_ = 0;
};

// Exponential sweep from `from` to `to` as `t` goes 0 -> 1.
double ExpSweep(double from, double to, double t);

// Removes DC: subtracts the mean, then a 20 Hz one-pole high-pass.
void RemoveDc(TSignal& s, double rate);
// Raised-cosine fade-in and fade-out over the given seconds, so the sound
// starts and ends at exactly zero without a click.
void FadeEdges(TSignal& s, double rate, double inSec, double outSec);
// Removes what mean is left after fading without touching the zero edges:
// subtracts the mean shaped as a Hann window over the whole signal.
void CenterMean(TSignal& s);
// Gentle saturation: tanh with `driveDb` of gain, rescaled to keep full scale.
// Raises the body of peaky sounds (cracks, blasts) against their peaks.
void SoftClip(TSignal& s, double driveDb);
// Mixes `src` into `dst` starting at frame `at`, growing `dst` if needed.
void MixInto(TSignal& dst, const TSignal& src, double gain = 1.0, size_t at = 0);

struct TLevels {
  double PeakDb = -200;    // dBFS of the largest absolute sample
  double RmsDb = -200;     // dBFS RMS of the whole signal
  double LoudDb = -200;    // dBFS RMS of the loudest 50 ms window: how loud it sounds
};
TLevels Measure(const TSignal& s, double rate);

// Scales the signal so its loudest window reaches `loudDb`, unless that would
// push its peak above `peakCeilingDb`, in which case the peak sits at the ceiling.
void Normalize(TSignal& s, double rate, double loudDb, double peakCeilingDb);

// Rounds to 16-bit with saturation.
std::vector<int16_t> ToPcm16(const TSignal& s);
// A canonical RIFF WAVE image: "fmt " (16-byte PCM record) then "data".
std::vector<uint8_t> RiffPcm16Mono(const std::vector<int16_t>& samples, uint32_t rate);

}  // namespace selvira::assets::audio
