/*
 * Synthesizes XM instruments: MakeTone sums sine partials from a TToneRecipe, MakeDrum renders
 * noise and swept-sine percussion for each EDrum, and both pass the signal to Finish. Finish
 * scales the signal to a peak, converts it to 16-bit PCM and fills the loop, mix and tuning
 * fields. PadRecipe and PluckRecipe only return filled-in recipes for MakeTone. Recording rates
 * are kC4Rate times powers of two and pitches derive from kMiddleC, which keeps loops and tuning
 * consistent across instruments.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Synth.h"

namespace selvira::assets::music {
namespace {

using audio::kPi;
using audio::TSignal;

// RateOf scales this by powers of two; kMiddleC below works out to 261.34375 Hz.
constexpr double kC4Rate = 8363.0;
// The sample pitch of middle C at the C4 rate over a 16384-frame loop is a
// whole 256 cycles, so every C of every instrument loops cleanly. All
// instruments share this tuning (1.9 cents under A 440), so they agree.
constexpr double kMiddleC = 256.0 * 2.0 * kC4Rate / 16384.0;

// Shift 1 gives 16726 Hz and shift 2 gives 33452 Hz.
double RateOf(int shift) { return kC4Rate * std::pow(2.0, shift); }

// Scales s so that its largest magnitude equals peak, and skips an all-zero signal. RelativeNote
// is 12 * rateShift + 60 - baseMidi; a pad at shift 1 based on 48 gets 12 + 60 - 48 = 24.
xm::TInstrument Finish(const std::string& name, TSignal s, double peak, int rateShift, int baseMidi,
                       uint32_t loopStart, uint32_t loopLength, uint8_t volume, uint8_t panning) {
  double maxAbs = 0;
  for (double v : s) maxAbs = std::max(maxAbs, std::abs(v));
  if (maxAbs > 0)
    for (double& v : s) v *= peak / maxAbs;
  xm::TInstrument ins;
  ins.Name = name;
  ins.Sample.Name = name;
  ins.Sample.Data = audio::ToPcm16(s);
  ins.Sample.LoopStart = loopStart;
  ins.Sample.LoopLength = loopLength;
  ins.Sample.Volume = volume;
  ins.Sample.Panning = panning;
  // Note (baseMidi - 11) plays the sample at its recorded rate.
  ins.Sample.RelativeNote = int8_t(12 * rateShift + 60 - baseMidi);
  return ins;
}

}  // namespace

// Only Cs fall on whole loop cycles: base 48 at shift 1 is about 130.67 Hz, and 32768 frames at
// 16726 Hz hold exactly 256 of its cycles.
xm::TInstrument MakeTone(const TToneRecipe& recipe) {
  if (recipe.BaseMidi % 12 != 0) throw std::invalid_argument("tone base must be a C: " + recipe.Name);
  const double rate = RateOf(recipe.RateShift);
  const double f0 = kMiddleC * std::pow(2.0, (recipe.BaseMidi - 60) / 12.0);
  const double topFactor = std::pow(2.0, (recipe.TopMidi - recipe.BaseMidi) / 12.0);
  const size_t attack = size_t(recipe.Attack * rate);
  // For the pad this is 0.35 * 16726 = 5854 attack frames plus 32768 loop frames.
  const size_t frames = recipe.Looped ? attack + size_t(recipe.LoopFrames) : size_t(recipe.Seconds * rate);
  // Frequencies on the loop's grid, so each partial completes whole cycles per loop.
  const double bin = rate / double(recipe.LoopFrames);
  double vibHz = recipe.VibratoHz;
  // Vibrato is snapped to a whole number of bins, at least one, so it also repeats within the
  // loop; 4.5 Hz on 1.02 Hz bins becomes about 4.08 Hz.
  if (recipe.Looped && vibHz > 0) vibHz = std::max(1.0, std::round(vibHz / bin)) * bin;
  const double vibDepth = std::pow(2.0, recipe.VibratoCents / 1200.0) - 1.0;

  audio::TNoiseSource rnd(recipe.Seed);
  TSignal s(frames, 0.0);
  for (const TPartial& p : recipe.Partials) {
    const double hz = p.Harmonic * f0 + p.DetuneCycles * bin;
    // Drops partials that would go above 16 kHz at TopMidi, or above 0.45 of the rate at base
    // pitch. The pad's 14th harmonic, about 1829 Hz, reaches about 9220 Hz at note 76 and is kept.
    if (hz * topFactor > 16000.0 || hz > 0.45 * rate) continue;
    const double phase0 = recipe.RandomPhases ? 0.5 + 0.5 * rnd.White() : 0.0;
    double phase = phase0;
    for (size_t i = 0; i < frames; ++i) {
      const double t = double(i) / rate;
      double depth = vibDepth;
      if (recipe.VibratoDelay > 0) depth *= std::min(1.0, t / recipe.VibratoDelay);
      // Looped tones ignore Decay so that both ends of the loop match in level.
      const double amp = p.Amp * (p.Decay > 0 && !recipe.Looped ? std::exp(-p.Decay * t) : 1.0);
      s[i] += amp * std::sin(2 * kPi * phase);
      // Phase is accumulated in cycles, so vibrato bends the pitch without phase jumps.
      phase += hz * (1.0 + depth * std::sin(2 * kPi * vibHz * t)) / rate;
    }
  }
  // Attack; one-shots also fade their last 15% to exactly zero.
  for (size_t i = 0; i < std::min(attack, frames); ++i)
    s[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(attack));
  if (!recipe.Looped) audio::FadeEdges(s, rate, 0.0, recipe.Seconds * 0.15);
  // The attack plays once before the loop; one-shots store no loop.
  const uint32_t loopStart = recipe.Looped ? uint32_t(attack) : 0;
  const uint32_t loopLength = recipe.Looped ? uint32_t(recipe.LoopFrames) : 0;
  return Finish(recipe.Name, std::move(s), recipe.Peak, recipe.RateShift, recipe.BaseMidi, loopStart, loopLength,
                recipe.Volume, recipe.Panning);
}

// All drums use shift 2 and base 60, so they share one tuning. strike rises linearly for attack
// seconds, then decays with time constant tau.
xm::TInstrument MakeDrum(EDrum kind, uint8_t volume, uint8_t panning) {
  const int shift = 2;  // 33452 Hz: room for the hats' top end
  const double rate = RateOf(shift);
  auto strike = [](double t, double attack, double tau) {
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
  };
  audio::TNoiseSource noise(0xD7A0 + uint64_t(kind));
  std::string name;
  double seconds = 0.3;
  TSignal s;
  auto make = [&](double secs) {
    seconds = secs;
    s.assign(size_t(secs * rate), 0.0);
  };
  switch (kind) {
    case EDrum::Kick:
    case EDrum::SoftKick: {
      const bool soft = kind == EDrum::SoftKick;
      name = soft ? "Soft kick" : "Kick";
      make(soft ? 0.5 : 0.42);
      audio::TPhase ph;
      audio::TBiquad click = audio::TBiquad::LowPass(rate, soft ? 1500 : 4000);
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // Glides from 170 to 48 Hz (soft kick: 110 to 45) over 0.1 s (0.15 s), then holds, because
        // the fraction is clamped to 1.
        const double hz = audio::ExpSweep(soft ? 110 : 170, soft ? 45 : 48, std::min(1.0, t / (soft ? 0.15 : 0.1)));
        const double body = std::sin(2 * kPi * ph.Advance(hz, rate)) * strike(t, 0.001, soft ? 0.22 : 0.16);
        const double tick = click.Process(noise.White()) * strike(t, 0.0003, 0.004);
        s[i] = body + (soft ? 0.2 : 0.6) * tick;
      }
      break;
    }
    case EDrum::Snare: {
      name = "Snare";
      make(0.3);
      audio::TPhase ph;
      audio::TBiquad bp = audio::TBiquad::BandPass(rate, 2600, 0.7);
      audio::TBiquad hp = audio::TBiquad::HighPass(rate, 900);
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double tone = std::sin(2 * kPi * ph.Advance(audio::ExpSweep(200, 160, t / 0.3), rate)) *
                            strike(t, 0.001, 0.045);
        const double n = noise.White();
        s[i] = 0.6 * tone + (0.9 * bp.Process(n) + 0.5 * hp.Process(n)) * strike(t, 0.001, 0.085);
      }
      break;
    }
    case EDrum::ClosedHat:
    case EDrum::OpenHat:
    case EDrum::Shaker: {
      const double tau = kind == EDrum::ClosedHat ? 0.028 : kind == EDrum::OpenHat ? 0.12 : 0.06;
      const double attack = kind == EDrum::Shaker ? 0.02 : 0.0008;
      name = kind == EDrum::ClosedHat ? "Closed hat" : kind == EDrum::OpenHat ? "Open hat" : "Shaker";
      make(kind == EDrum::ClosedHat ? 0.12 : kind == EDrum::OpenHat ? 0.45 : 0.22);
      audio::TBiquad hp = audio::TBiquad::HighPass(rate, kind == EDrum::Shaker ? 5000 : 7000);
      // A second identical stage steepens the high-pass slope.
      audio::TBiquad hp2 = audio::TBiquad::HighPass(rate, kind == EDrum::Shaker ? 5000 : 7000);
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        s[i] = hp2.Process(hp.Process(noise.White())) * strike(t, attack, tau);
      }
      break;
    }
    case EDrum::Crash: {
      name = "Crash";
      make(1.8);
      audio::TBiquad hp = audio::TBiquad::HighPass(rate, 3500);
      const double ring[] = {3150, 4420, 5870, 7330};
      for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        double metal = 0;
        for (double f : ring) metal += std::sin(2 * kPi * f * t + f);
        s[i] = (hp.Process(noise.White()) + 0.08 * metal) * strike(t, 0.002, 0.5);
      }
      break;
    }
  }
  // The length set by make also sets the fade: the last 20% goes to zero before Finish scales the
  // sample to 0.9.
  audio::RemoveDc(s, rate);
  audio::FadeEdges(s, rate, 0.0, seconds * 0.2);
  return Finish(name, std::move(s), 0.9, shift, 60, 0, 0, volume, panning);
}

TToneRecipe PadRecipe(const std::string& name, double brightness) {
  TToneRecipe t;
  t.Name = name;
  t.BaseMidi = 48;
  t.TopMidi = 76;
  t.LoopFrames = 32768;
  t.Looped = true;
  t.Attack = 0.35;
  t.RandomPhases = true;
  t.Seed = 0xBAD5EED;
  // Three saw-like layers a few cents apart; the top harmonics roll off with `brightness`.
  for (int k = 1; k <= 14; ++k) {
    const double roll = 1.0 / (1.0 + std::pow(k / (2.5 + 3.0 * brightness), 2.0));
    for (int d : {-1, 0, 1}) t.Partials.push_back({k, roll / k, d, 0});
  }
  t.Partials.push_back({2, 0.25, 0, 0});
  t.Peak = 0.8;
  return t;
}

// Decay rises from 4.6/s at harmonic 1 to 22.2/s at harmonic 12.
TToneRecipe PluckRecipe(const std::string& name) {
  TToneRecipe t;
  t.Name = name;
  t.BaseMidi = 60;
  t.TopMidi = 88;
  t.Seconds = 1.0;
  t.Attack = 0.002;
  // Higher harmonics die faster, as on a plucked string.
  for (int k = 1; k <= 12; ++k) t.Partials.push_back({k, 1.0 / std::pow(k, 1.2), 0, 3.0 + 1.6 * k});
  t.Peak = 0.85;
  return t;
}

}  // namespace selvira::assets::music
