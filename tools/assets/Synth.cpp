/*
 * Implements the synthesis helpers: a xorshift noise source, PolyBLEP saw and pulse oscillators,
 * RBJ biquad filters and in-place passes over a TSignal. TNoiseSource, TPhase and TBiquad each
 * carry their own running state between calls, so one object must be used per voice or filter
 * chain; the free functions keep no state. ToPcm16 followed by RiffPcm16Mono turns a finished
 * signal into the bytes the sound archive stores.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace selvira::assets::audio {

// Three xorshift steps and then a multiply; a zero state would stay zero forever, which the
// constructor prevents by replacing seed 0.
double TNoiseSource::White() {
  State_ ^= State_ >> 12;
  State_ ^= State_ << 25;
  State_ ^= State_ >> 27;
  const uint64_t r = State_ * 0x2545F4914F6CDD1Dull;
  // r >> 11 keeps 53 bits, which a double holds exactly; scaling by 2 / 2^53 spans [0, 2), and
  // subtracting 1 gives [-1, 1).
  return double(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// Twelve steps double the frequency: 81 gives 880 Hz and 60 gives about 261.6 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {
// The PolyBLEP residual that rounds off a unit step at phase 0.
double Blep(double t, double dt) {
  // A zero or negative step needs no correction and would divide by zero.
  if (dt <= 0) return 0;
  // Just after the step, t normalised to [0, 1) gives 2t - t² - 1, rising from -1 to 0; at t = 0.5
  // it is -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap, t maps to (-1, 0] and (t + 1)² rises from 0 to 1 at the step.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}
}  // namespace

// The naive saw jumps from +1 to -1 at the wrap; subtracting the residual rounds off that falling
// step.
double BlepSaw(double phase, double step) { return 2.0 * phase - 1.0 - Blep(phase, step); }

// The rising edge sits at phase 0 and the falling edge at `width`. The ±1 pulse averages 2·width -
// 1 (-0.5 for width 0.25), which the last line removes.
double BlepPulse(double phase, double step, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += Blep(phase, step);
  // Shifting the phase so that `width` lands on 0 reuses the same residual for the falling edge;
  // the +1 keeps the fmod argument non-negative.
  v -= Blep(std::fmod(phase + 1.0 - width, 1.0), step);
  return v - (2.0 * width - 1.0);
}

// floor wraps negative values into [0, 1) as well; an increment of more than one cycle drops the
// whole cycles.
double TPhase::Advance(double hz, double rate) {
  Value += hz / rate;
  Value -= std::floor(Value);
  return Value;
}

namespace {
struct TCoeffs {
  double B0, B1, B2, A1, A2;
};
// kind 0 is low-pass, 1 is high-pass and any other value band-pass. hz is clamped to 10 ..
// 0.45·rate (19845 Hz at 44100), so w stays below Nyquist. q must be non-zero because alpha
// divides by it.
TCoeffs Cookbook(int kind, double rate, double hz, double q) {
  hz = std::clamp(hz, 10.0, rate * 0.45);
  const double w = 2.0 * kPi * hz / rate;
  const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  double b0, b1, b2;
  if (kind == 0) {  // low-pass
    b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
  } else if (kind == 1) {  // high-pass
    b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
  } else {  // band-pass, 0 dB peak
    b0 = alpha, b1 = 0, b2 = -alpha;
  }
  const double a0 = 1 + alpha;
  // Dividing by a0 lets Process run the recurrence with an implied leading coefficient of 1.
  return {b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}
}  // namespace

TBiquad TBiquad::LowPass(double rate, double hz, double q) {
  TBiquad f;
  f.SetLowPass(rate, hz, q);
  return f;
}

TBiquad TBiquad::HighPass(double rate, double hz, double q) {
  TBiquad f;
  const TCoeffs c = Cookbook(1, rate, hz, q);
  f.B0_ = c.B0, f.B1_ = c.B1, f.B2_ = c.B2, f.A1_ = c.A1, f.A2_ = c.A2;
  return f;
}

TBiquad TBiquad::BandPass(double rate, double hz, double q) {
  TBiquad f;
  f.SetBandPass(rate, hz, q);
  return f;
}

// Only the coefficients change; Z1_ and Z2_ are kept, so a filter retuned every sample runs on
// without a reset.
void TBiquad::SetLowPass(double rate, double hz, double q) {
  const TCoeffs c = Cookbook(0, rate, hz, q);
  B0_ = c.B0, B1_ = c.B1, B2_ = c.B2, A1_ = c.A1, A2_ = c.A2;
}

void TBiquad::SetBandPass(double rate, double hz, double q) {
  const TCoeffs c = Cookbook(2, rate, hz, q);
  B0_ = c.B0, B1_ = c.B1, B2_ = c.B2, A1_ = c.A1, A2_ = c.A2;
}

// Z1_ must be updated before Z2_ because it reads the previous Z2_; both updates use the new
// output y.
double TBiquad::Process(double x) {
  const double y = B0_ * x + Z1_;
  Z1_ = B1_ * x - A1_ * y + Z2_;
  Z2_ = B2_ * x - A2_ * y;
  return y;
}

// `from` must be non-zero and share the sign of `to`. Example: 100 to 1000 at t = 0.5 gives about
// 316.
double ExpSweep(double from, double to, double t) {
  return from * std::pow(to / from, std::clamp(t, 0.0, 1.0));
}

// The mean is subtracted first so the high-pass does not start on a static offset. y = x - x_prev
// + r·y_prev; at 44100 Hz r is about 0.9972.
void RemoveDc(TSignal& s, double rate) {
  if (s.empty()) return;
  double mean = 0;
  for (double v : s) mean += v;
  mean /= double(s.size());
  const double r = std::exp(-2.0 * kPi * 20.0 / rate);
  double prevIn = 0, prevOut = 0;
  for (double& v : s) {
    const double in = v - mean;
    prevOut = in - prevIn + r * prevOut;
    prevIn = in;
    v = prevOut;
  }
}

void FadeEdges(TSignal& s, double rate, double inSec, double outSec) {
  const size_t n = s.size();
  // Both lengths are capped at n; if they overlap, the two fades multiply. A zero length skips its
  // loop, so there is no division by zero.
  const size_t fin = std::min(n, size_t(inSec * rate));
  const size_t fout = std::min(n, size_t(outSec * rate));
  // Sample 0 and the last sample get weight 0 exactly.
  for (size_t i = 0; i < fin; ++i) s[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(fin));
  for (size_t i = 0; i < fout; ++i) s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(fout));
}

// Below 3 samples the window is zero everywhere (n = 2) or divides by zero (n = 1).
void CenterMean(TSignal& s) {
  const size_t n = s.size();
  if (n < 3) return;
  double mean = 0;
  for (double v : s) mean += v;
  mean /= double(n);
  // The Hann window's mean is 1/2, so 2 * mean * w(i) removes exactly `mean`.
  for (size_t i = 0; i < n; ++i) s[i] -= 2.0 * mean * (0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(n - 1)));
}

// A silent signal is left alone, since dividing by a zero peak would fail. tanh(g·x)/tanh(g) keeps
// the peak fixed: at 6 dB, g ≈ 2, and a sample at half the peak becomes about 0.79 of it.
void SoftClip(TSignal& s, double driveDb) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  if (peak <= 0) return;
  const double g = std::pow(10.0, driveDb / 20.0);
  for (double& v : s) v = std::tanh(g * v / peak) / std::tanh(g) * peak;
}

void MixInto(TSignal& dst, const TSignal& src, double gain, size_t at) {
  // The gap between the old end and `at` is filled with zeros.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

namespace {
// -200 dB stands for silence, matching the TLevels defaults and the check in Normalize.
double ToDb(double v) { return v > 1e-10 ? 20.0 * std::log10(v) : -200.0; }
}  // namespace

TLevels Measure(const TSignal& s, double rate) {
  TLevels l;
  if (s.empty()) return l;
  double peak = 0, sum = 0;
  for (double v : s) {
    peak = std::max(peak, std::abs(v));
    sum += v * v;
  }
  l.PeakDb = ToDb(peak);
  l.RmsDb = ToDb(std::sqrt(sum / double(s.size())));
  // Sliding 50 ms window, hop 5 ms.
  const size_t win = std::max<size_t>(1, std::min(s.size(), size_t(0.05 * rate)));
  const size_t hop = std::max<size_t>(1, size_t(0.005 * rate));
  double loud = 0;
  for (size_t start = 0; start + win <= s.size(); start += hop) {
    double w = 0;
    for (size_t i = start; i < start + win; ++i) w += s[i] * s[i];
    loud = std::max(loud, w / double(win));
  }
  l.LoudDb = ToDb(std::sqrt(loud));
  return l;
}

void Normalize(TSignal& s, double rate, double loudDb, double peakCeilingDb) {
  const TLevels l = Measure(s, rate);
  if (l.PeakDb <= -200) return;
  // The smaller gain wins. Loud -20 and peak -3 with target -12 and ceiling -1 give min(8, 2) = 2
  // dB, leaving the peak at -1.
  const double gainDb = std::min(loudDb - l.LoudDb, peakCeilingDb - l.PeakDb);
  const double g = std::pow(10.0, gainDb / 20.0);
  for (double& v : s) v *= g;
}

std::vector<int16_t> ToPcm16(const TSignal& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    out[i] = int16_t(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
  return out;
}

std::vector<uint8_t> RiffPcm16Mono(const std::vector<int16_t>& samples, uint32_t rate) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i])); };
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  tag("RIFF");
  // 4 bytes for "WAVE", 8 + 16 for the fmt chunk, then 8 plus the data; 1000 samples give 2036.
  u32(4 + 8 + 16 + 8 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // block align
  u16(16);        // bits per sample
  tag("data");
  u32(dataBytes);
  // The cast writes the two's complement value, low byte first.
  for (int16_t v : samples) u16(uint16_t(v));
  return b;
}

}  // namespace selvira::assets::audio
