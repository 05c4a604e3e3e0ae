/*
 * Builds each game sound effect sample by sample from oscillators, noise sources, biquad filters
 * and envelope curves, at kEffectRate in mono. Each generator makes a buffer of exact length with
 * Silence, fills it in one loop indexed by sample, and returns it raw. The jingles are built by
 * mixing Tone voices at offsets. SynthesizeEffects walks a recipe table, calls each generator, and
 * passes the result through Finish with that effect's loudness target, fade-out and optional
 * drive. It returns them in table order.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace selvira::assets::audio {
namespace {

// Keeps the rate as a double, so sample counts and times are computed in floating point.
constexpr double kRate = kEffectRate;

// The length is truncated, not rounded: 0.14 s gives size_t(3087.0), which is 3087 samples.
TSignal Silence(double seconds) { return TSignal(size_t(seconds * kRate), 0.0); }
double TimeOf(size_t i) { return double(i) / kRate; }

// Attack-then-exponential-decay amplitude.
double Strike(double t, double attack, double tau) {
  // Any t before the onset returns 0, and an attack of 0 never divides, because t < 0 is false at
  // t = 0. Both branches meet at 1 when t equals attack, so the curve has no step.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// First-order all-pass stage for the phaser.
struct TAllPass {
  double X1 = 0, Y1 = 0;
  double Process(double x, double a) {
    // This is the difference equation y[n] = a·x[n] + x[n-1] − a·y[n-1]. X1 and Y1 must persist
    // between samples, so each stage is a separate object that is reused across the whole loop.
    const double y = a * x + X1 - a * Y1;
    X1 = x, Y1 = y;
    return y;
  }
};

// A short, bright voice for jingles: pulse plus a sine an octave down.
TSignal Tone(double hz, double seconds, double attack, double tau, double width) {
  TSignal s = Silence(seconds);
  TPhase p, sub;
  // The cutoff follows the pitch at five times hz, capped at 9 kHz. A 1 kHz voice gets 5 kHz, and
  // a 2 kHz voice is held at 9 kHz instead of 10 kHz.
  TBiquad lp = TBiquad::LowPass(kRate, std::min(hz * 5.0, 9000.0));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double ph = p.Advance(hz, kRate);
    const double v = 0.55 * BlepPulse(ph, hz / kRate, width) +
                     0.45 * std::sin(2 * kPi * sub.Advance(hz * 0.5, kRate));
    s[i] = lp.Process(v) * Strike(t, attack, tau);
  }
  return s;
}

// Short descending zap: pulse and saw swept from 2.5 kHz to 400 Hz.
TSignal Laser() {
  const double len = 0.14;
  TSignal s = Silence(len);
  TPhase p;
  TBiquad lp = TBiquad::LowPass(kRate, 7000);
  for (size_t i = 0; i < s.size(); ++i) {
    const double u = TimeOf(i) / len;
    // Raising u to the power 0.8 makes the sweep move faster early on. The amplitude factor on the
    // next lines reaches 0 at u = 1, so the zap ends on silence.
    const double hz = ExpSweep(2500, 400, std::pow(u, 0.8));
    const double ph = p.Advance(hz, kRate);
    const double v = 0.6 * BlepPulse(ph, hz / kRate, 0.3) + 0.4 * BlepSaw(ph, hz / kRate);
    s[i] = lp.Process(v) * std::pow(1.0 - u, 1.3);
  }
  return s;
}

// Two detuned saw zaps, the second 30 ms later (a double shot), over a sub an octave down.
TSignal Laser2() {
  const double len = 0.19, lag = 0.03;
  TSignal s = Silence(len);
  TPhase a, b, sub;
  TBiquad lp = TBiquad::LowPass(kRate, 5500);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i), u = t / len;
    const double hz = ExpSweep(2000, 320, std::pow(u, 0.8));
    // late runs from 0 at t = 30 ms to 1 at t = 190 ms, so the second zap sweeps the same range in
    // the shorter time that remains. It is detuned 3.5% higher.
    const double late = std::max(0.0, t - lag) / (len - lag);
    const double hz2 = ExpSweep(2000 * 1.035, 320 * 1.035, std::pow(late, 0.8));
    double v = 0.5 * BlepSaw(a.Advance(hz, kRate), hz / kRate);
    // Voice b advances only after the lag, and its gain ramps linearly over 2 ms. At t = 31 ms it
    // contributes half its level, which avoids a click at its onset.
    if (t >= lag) v += 0.5 * BlepSaw(b.Advance(hz2, kRate), hz2 / kRate) * std::min(1.0, (t - lag) / 0.002);
    v += 0.35 * std::sin(2 * kPi * sub.Advance(hz * 0.5, kRate));
    s[i] = lp.Process(v) * std::pow(1.0 - u, 1.2);
  }
  return s;
}

// Bubbly rising "bwoop": a wobbling sine sweep 300 -> 900 Hz with a hiss around it.
TSignal Plasma() {
  const double len = 0.23;
  TSignal s = Silence(len);
  TPhase p;
  TNoiseSource noise(0x5EED0001);
  TBiquad bp = TBiquad::BandPass(kRate, 1000, 3.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i), u = t / len;
    // Adds a ±12% vibrato at 28 Hz on top of the 300 to 900 Hz sweep.
    const double wobble = 1.0 + 0.12 * std::sin(2 * kPi * 28.0 * t);
    const double hz = ExpSweep(300, 900, u) * wobble;
    const double ph = p.Advance(hz, kRate);
    // The band-pass centre is re-set on every sample to twice the current pitch, so the hiss moves
    // along with the tone.
    bp.SetBandPass(kRate, hz * 2.0, 3.0);
    const double tone = std::sin(2 * kPi * ph) + 0.25 * std::sin(4 * kPi * ph);
    const double hiss = bp.Process(noise.White());
    // The envelope uses a 10 ms ramp and then holds until u = 0.6 (about 138 ms). After that, ((1
    // − u)/0.4)^1.5 falls from 1 at u = 0.6 to 0 at u = 1.
    const double env = std::min(1.0, t / 0.01) * (u < 0.6 ? 1.0 : std::pow((1.0 - u) / 0.4, 1.5));
    s[i] = (0.8 * tone + 0.9 * hiss) * env;
  }
  return s;
}

// Sharp crack, then a ringing, slightly falling high whine.
TSignal Rail() {
  const double len = 0.3;
  TSignal s = Silence(len);
  TNoiseSource noise(0x5EED0002);
  TBiquad hp = TBiquad::HighPass(kRate, 2000);
  TPhase w1, w2, w3;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i), u = t / len;
    const double crack = hp.Process(noise.White()) * Strike(t, 0.0005, 0.006);
    // All three partials share the same 1 to 0.96 drift, so the 3100, 4650 and 6200 Hz ratio of 1
    // : 1.5 : 2 holds throughout the sound.
    const double drift = ExpSweep(1.0, 0.96, u);
    const double ring = std::sin(2 * kPi * w1.Advance(3100 * drift, kRate)) +
                        0.6 * std::sin(2 * kPi * w2.Advance(4650 * drift, kRate)) +
                        0.25 * std::sin(2 * kPi * w3.Advance(6200 * drift, kRate));
    const double tremolo = 1.0 + 0.2 * std::sin(2 * kPi * 45.0 * t);
    s[i] = 1.4 * crack + 0.35 * ring * tremolo * Strike(t, 0.003, 0.09);
  }
  return s;
}

// Launch thump, then a band-passed noise whoosh sweeping down.
TSignal Rocket() {
  const double len = 0.42;
  TSignal s = Silence(len);
  TNoiseSource noise(0x5EED0003);
  TBiquad bp = TBiquad::BandPass(kRate, 3000, 1.5);
  TBiquad lp = TBiquad::LowPass(kRate, 300);
  TPhase thump;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i), u = t / len;
    // The thump falls from 110 to 45 Hz over the first 90 ms and then stays at 45 Hz.
    const double thumpHz = ExpSweep(110, 45, std::min(1.0, t / 0.09));
    const double low = std::sin(2 * kPi * thump.Advance(thumpHz, kRate)) * Strike(t, 0.002, 0.05);
    bp.SetBandPass(kRate, ExpSweep(3000, 500, u), 1.5);
    // The same noise sample feeds both the whoosh band-pass and the rumble low-pass, so the two
    // layers are correlated.
    const double n = noise.White();
    const double whoosh = bp.Process(n) * std::min(1.0, t / 0.04) * std::pow(1.0 - u, 1.2);
    const double rumble = lp.Process(n) * std::pow(1.0 - u, 2.0);
    s[i] = 0.9 * low + 1.6 * whoosh + 0.8 * rumble;
  }
  return s;
}

// An explosion: a falling sub boom, a noise burst whose brightness decays,
// a low rumble and (for the big one) crackles.
struct TBlast {
  double Length, BoomFrom, BoomTo, BoomTau, NoiseFrom, NoiseTo, NoiseTau, RumbleTau;
  double Crackle;
  uint64_t Seed;
};

TSignal Explosion(const TBlast& b) {
  TSignal s = Silence(b.Length);
  // The crackle trigger uses its own seeded stream, so drawing trigger values leaves the main
  // noise sequence untouched.
  TNoiseSource noise(b.Seed), crackles(b.Seed ^ 0xC0FFEE);
  TBiquad lp = TBiquad::LowPass(kRate, b.NoiseFrom);
  TBiquad rumbleLp = TBiquad::LowPass(kRate, 140);
  TBiquad crackBp = TBiquad::BandPass(kRate, 2800, 2.0);
  TPhase boom;
  double brown = 0, crackEnv = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    // The boom pitch glides over 1.5 × BoomTau and the noise brightness over 3 × NoiseTau. For
    // Explosion1, that is 80 to 38 Hz over 0.525 s, and 5000 to 200 Hz over 0.9 s.
    const double boomHz = ExpSweep(b.BoomFrom, b.BoomTo, std::min(1.0, t / (b.BoomTau * 1.5)));
    const double sub = std::sin(2 * kPi * boom.Advance(boomHz, kRate)) * Strike(t, 0.004, b.BoomTau);
    lp.SetLowPass(kRate, ExpSweep(b.NoiseFrom, b.NoiseTo, std::min(1.0, t / (b.NoiseTau * 3))));
    const double n = noise.White();
    const double burst = lp.Process(n) * Strike(t, 0.002, b.NoiseTau);
    // This is a leaky integrator of the white noise, which tilts it toward low frequencies. The
    // 0.995 leak keeps it from drifting without bound, and its DC gain is 0.05 / 0.005 = 10.
    brown = 0.995 * brown + 0.05 * n;
    const double rumble = rumbleLp.Process(brown) * Strike(t, 0.03, b.RumbleTau) *
                          (0.75 + 0.25 * std::sin(2 * kPi * 7.0 * t + 1.3 * std::sin(2 * kPi * 2.3 * t)));
    // Sparse crackles, fading out over the first part of the blast.
    if (crackles.White() > 1.0 - 2.0 * b.Crackle * std::exp(-t / 0.3)) crackEnv = 1.0;
    // Each trigger resets the envelope to 1, and the envelope then decays by 0.992 per sample,
    // reaching half in about 86 samples (about 3.9 ms). The threshold climbs toward 1.0 as
    // exp(−t/0.3) shrinks, so triggers thin out over time. A Crackle of 0 fixes the threshold at
    // exactly 1.0.
    crackEnv *= 0.992;
    const double crack = crackBp.Process(n) * crackEnv;
    s[i] = 1.0 * sub + 0.9 * burst + 1.2 * rumble + 0.5 * crack;
  }
  return s;
}

// Bright rising major arpeggio: C, E, G, C an octave up.
TSignal Bonus() {
  TSignal s = Silence(0.34);
  const double notes[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) {
    // Note k starts at 0.06·k s and lasts 0.34 − 0.06·k s, so every note ends at 0.34 s. The later
    // notes also get longer decays, from 0.07 to 0.16 s.
    const TSignal n = Tone(MidiHz(notes[k]), 0.34 - 0.06 * k, 0.003, 0.07 + 0.03 * k, 0.25);
    MixInto(s, n, 0.6, size_t(0.06 * k * kRate));
  }
  // Sets the buffer to exactly 7497 samples (0.34 × 22050), whatever length the mixing produced.
  s.resize(size_t(0.34 * kRate));
  return s;
}

// Soft high blip.
TSignal Button() {
  const double len = 0.045;
  TSignal s = Silence(len);
  TPhase p;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i);
    const double ph = p.Advance(ExpSweep(1900, 1500, t / len), kRate);
    s[i] = (std::sin(2 * kPi * ph) + 0.2 * std::sin(4 * kPi * ph)) * Strike(t, 0.002, 0.012);
  }
  return s;
}

// Rising warp: detuned saws swept 200 Hz -> 2 kHz, an octave shimmer, through a phaser.
TSignal Reborn() {
  const double len = 1.4;
  TSignal s = Silence(len);
  TPhase v1, v2, v3, shimmer;
  TBiquad lp = TBiquad::LowPass(kRate, 1000);
  TAllPass stages[4];
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = TimeOf(i), u = t / len;
    // The sweep reaches 2 kHz at 1.3 s and holds there for the last 0.1 s.
    const double hz = ExpSweep(200, 2000, std::min(1.0, t / 1.3));
    // Three saws detuned by ±0.7% beat against each other. The sum is divided by 3 below to keep
    // the level near that of a single voice.
    double v = BlepSaw(v1.Advance(hz, kRate), hz / kRate) +
               BlepSaw(v2.Advance(hz * 1.007, kRate), hz * 1.007 / kRate) +
               BlepSaw(v3.Advance(hz * 0.993, kRate), hz * 0.993 / kRate);
    lp.SetLowPass(kRate, std::min(hz * 3.0, 9000.0), 1.2);
    v = lp.Process(v / 3.0);
    v += 0.35 * std::sin(2 * kPi * shimmer.Advance(hz * 2.0, kRate)) * (0.5 + 0.5 * std::sin(2 * kPi * 12.0 * t));
    // Phaser: the all-pass corner sweeps between 300 Hz and 3 kHz at 0.9 Hz.
    const double fc = ExpSweep(300, 3000, 0.5 + 0.5 * std::sin(2 * kPi * 0.9 * t));
    const double tn = std::tan(kPi * fc / kRate);
    // This maps the corner frequency to the all-pass coefficient. At fc = fs/4, tan is 1 and a is
    // 0. At 300 Hz, tan ≈ 0.0428, which gives a ≈ −0.918.
    const double a = (tn - 1) / (tn + 1);
    double wet = v;
    for (TAllPass& st : stages) wet = st.Process(wet, a);
    const double env = std::min(1.0, t / 0.08) * (u < 0.75 ? 1.0 : std::pow((1.0 - u) / 0.25, 1.5));
    // Adding the dry and all-pass signals together creates the moving notches, and the 0.6 factor
    // offsets the gain of the summed signal.
    s[i] = 0.6 * (v + wet) * env;
  }
  return s;
}

// Falling minor jingle E, D, C, B, then an A minor chord that dies away.
TSignal GameOver() {
  const double step = 0.22;
  TSignal s = Silence(2.1);
  const double melody[] = {76, 74, 72, 71};
  for (int k = 0; k < 4; ++k)
    MixInto(s, Tone(MidiHz(melody[k]), step + 0.12, 0.005, 0.16, 0.35), 0.5, size_t(k * step * kRate));
  const double chord[] = {57, 60, 64, 69};
  for (double m : chord)
    MixInto(s, Tone(MidiHz(m), 2.1 - 4 * step, 0.01, 0.45, 0.4), 0.3, size_t(4 * step * kRate));
  s.resize(size_t(2.1 * kRate));
  return s;
}

// Loudness (dBFS over the loudest 50 ms) and peak ceiling of each effect.
struct TFinish {
  double LoudDb, FadeOut;
  double DriveDb = 0;  // saturation before levelling, for peaky sounds
};

void Finish(TSignal& s, const TFinish& f) {
  RemoveDc(s, kRate);
  // Saturation runs only when DriveDb is positive. The recipes that give only two values leave it
  // at 0.
  if (f.DriveDb > 0) SoftClip(s, f.DriveDb);
  // The fade-in is fixed at 2 ms, and the fade-out length comes from the recipe.
  FadeEdges(s, kRate, 0.002, f.FadeOut);
  CenterMean(s);
  // Levelling runs last, so no earlier step can change the loudness it sets. The −1.0 is passed as
  // the peak limit.
  Normalize(s, kRate, f.LoudDb, -1.0);
}

}  // namespace

std::vector<TEffect> SynthesizeEffects() {
  struct TRecipe {
    const char* Name;
    // The explosion lambdas capture nothing, so they convert to this plain function pointer.
    TSignal (*Make)();
    TFinish Finish;
  };
  static const TRecipe kRecipes[] = {
      {"Laser", Laser, {-11, 0.02}},
      {"Laser2", Laser2, {-10.5, 0.02}},
      {"Plasma", Plasma, {-11, 0.03}},
      {"Rail", Rail, {-10.5, 0.04, 9}},
      {"Rocket", Rocket, {-10.5, 0.05}},
      {"Explosion1", [] { return Explosion({1.4, 80, 38, 0.35, 5000, 200, 0.3, 0.6, 0.004, 0xB1A57001}); },
       {-7, 0.3, 6}},
      {"Explosion2", [] { return Explosion({0.55, 120, 55, 0.12, 6000, 400, 0.12, 0.2, 0.0, 0xB1A57002}); },
       {-8.5, 0.12, 6}},
      {"Bonus", Bonus, {-12, 0.05}},
      {"Button", Button, {-23, 0.01}},
      {"Reborn", Reborn, {-13, 0.2}},
      {"GameOver", GameOver, {-12, 0.3}},
  };
  std::vector<TEffect> out;
  for (const TRecipe& r : kRecipes) {
    // Each effect is generated and finished one at a time, then moved into the output in table
    // order.
    TEffect e{r.Name, r.Make()};
    Finish(e.Samples, r.Finish);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace selvira::assets::audio
