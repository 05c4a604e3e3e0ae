// The generated music modules, loaded and played by libxmp (the player the
// game uses): they load, have the intended shape and length, play a pass that
// is neither silent nor clipped, loop by themselves, and their instruments are
// in tune and loop without a step.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace selvira {
namespace {

struct TModuleCase {
  const char* Name;
  const char* File;
  int Channels, Speed, Bpm;
};

const TModuleCase kModules[] = {
    {"Menu", SELVIRA_GAME_DIR "/Data/Music/Menu.xm", 8, 6, 100},
    {"Race", SELVIRA_GAME_DIR "/Data/Music/Race.xm", 8, 6, 140},
};

void PrintTo(const TModuleCase& c, std::ostream* os) { *os << c.Name; }

constexpr int kRate = 44100;

// One loaded module; released with its context.
class TLoaded {
 public:
  explicit TLoaded(const char* path) : Ctx_(xmp_create_context()) { Result = xmp_load_module(Ctx_, path); }
  ~TLoaded() {
    if (Result == 0) xmp_release_module(Ctx_);
    xmp_free_context(Ctx_);
  }
  TLoaded(const TLoaded&) = delete;
  TLoaded& operator=(const TLoaded&) = delete;

  xmp_module_info Info() {
    xmp_module_info mi;
    xmp_get_module_info(Ctx_, &mi);
    return mi;
  }
  // Plays `seconds` of interleaved stereo with endless looping; reports the
  // loop count and song position at the end.
  std::vector<int16_t> Render(double seconds, int* loops = nullptr, int* position = nullptr) {
    std::vector<int16_t> out;
    xmp_start_player(Ctx_, kRate, 0);
    xmp_frame_info fi{};
    while (out.size() < size_t(seconds * kRate) * 2) {
      if (xmp_play_frame(Ctx_) != 0) break;
      xmp_get_frame_info(Ctx_, &fi);
      const auto* p = static_cast<const int16_t*>(fi.buffer);
      out.insert(out.end(), p, p + fi.buffer_size / 2);
    }
    if (loops) *loops = fi.loop_count;
    if (position) *position = fi.pos;
    xmp_end_player(Ctx_);
    return out;
  }

  int Result = -1;

 private:
  xmp_context Ctx_;
};

double RmsDb(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return 10.0 * std::log10(sum / double(std::max<size_t>(1, to - from)) / (32768.0 * 32768.0) + 1e-20);
}

class MusicModule : public ::testing::TestWithParam<TModuleCase> {};

TEST_P(MusicModule, LoadsWithTheIntendedShapeAndLength) {
  TLoaded m(GetParam().File);
  ASSERT_EQ(m.Result, 0) << "xmp_load_module failed";
  const xmp_module_info mi = m.Info();
  EXPECT_EQ(mi.mod->chn, GetParam().Channels);
  EXPECT_EQ(mi.mod->spd, GetParam().Speed);
  EXPECT_EQ(mi.mod->bpm, GetParam().Bpm);
  EXPECT_GE(mi.mod->ins, 4);  // at least bass, a melodic voice and drums
  // One pass before the song jumps back: a minute and more, at most two and a half.
  const double seconds = mi.seq_data[0].duration / 1000.0;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 150.0);
  EXPECT_GE(mi.mod->rst, 0);
  EXPECT_LT(mi.mod->rst, mi.mod->len);
}

TEST_P(MusicModule, OnePassIsAudibleThroughoutAndNeverClips) {
  TLoaded m(GetParam().File);
  ASSERT_EQ(m.Result, 0);
  const double seconds = m.Info().seq_data[0].duration / 1000.0;
  const std::vector<int16_t> pcm = m.Render(seconds);
  ASSERT_GE(pcm.size(), size_t((seconds - 1) * kRate) * 2);
  size_t clipped = 0;
  for (int16_t v : pcm) clipped += (v == 32767 || v == -32768);
  EXPECT_EQ(clipped, 0u);
  EXPECT_GT(RmsDb(pcm, 0, pcm.size()), -30.0);
  EXPECT_LT(RmsDb(pcm, 0, pcm.size()), -8.0);
  // No dead stretch: every 4 seconds carry some music.
  const size_t block = size_t(4 * kRate) * 2;
  for (size_t from = 0; from + block <= pcm.size(); from += block)
    EXPECT_GT(RmsDb(pcm, from, from + block), -45.0) << "near silence at " << from / 2 / kRate << " s";
}

TEST_P(MusicModule, LoopsBackByItselfAndKeepsPlaying) {
  TLoaded m(GetParam().File);
  ASSERT_EQ(m.Result, 0);
  const xmp_module_info mi = m.Info();
  const double seconds = mi.seq_data[0].duration / 1000.0;
  int loops = 0, position = -1;
  const std::vector<int16_t> pcm = m.Render(seconds + 5.0, &loops, &position);
  EXPECT_GE(loops, 1);
  EXPECT_EQ(position, mi.mod->rst);  // 5 s after the jump we are in the restart pattern
  ASSERT_GE(pcm.size(), size_t((seconds + 4.5) * kRate) * 2);
  const size_t end = pcm.size(), from = end - size_t(4 * kRate) * 2;
  EXPECT_GT(RmsDb(pcm, from, end), -40.0);
}

// Sustained instruments loop over whole cycles: the sample value just before
// the loop start continues into the loop end, so a held note does not tick.
TEST_P(MusicModule, LoopedSamplesJoinWithoutAStep) {
  TLoaded m(GetParam().File);
  ASSERT_EQ(m.Result, 0);
  const xmp_module_info mi = m.Info();
  int looped = 0;
  for (int i = 0; i < mi.mod->smp; ++i) {
    const xmp_sample& s = mi.mod->xxs[i];
    if (!(s.flg & XMP_SAMPLE_LOOP) || !(s.flg & XMP_SAMPLE_16BIT) || s.lps < 1) continue;
    ++looped;
    const auto* d = reinterpret_cast<const int16_t*>(s.data);
    int peak = 1;
    for (int k = s.lps; k < s.lpe; ++k) peak = std::max(peak, std::abs(int(d[k])));
    EXPECT_LE(std::abs(d[s.lpe - 1] - d[s.lps - 1]), peak / 50) << s.name;
  }
  EXPECT_GE(looped, 1);
}

// Every tonal instrument sounds middle C (about 261.3 Hz) at pattern note 49,
// so written pitches come out in tune together.
TEST_P(MusicModule, TonalInstrumentsAreInTune) {
  static const char* const kTonal[] = {"Pad", "Soft bass", "Pluck", "Bell lead", "Drive bass", "Lead", "Race pad"};
  TLoaded m(GetParam().File);
  ASSERT_EQ(m.Result, 0);
  const xmp_module_info mi = m.Info();
  int checked = 0;
  for (int i = 0; i < mi.mod->ins; ++i) {
    const xmp_instrument& ins = mi.mod->xxi[i];
    if (std::none_of(std::begin(kTonal), std::end(kTonal), [&](const char* n) { return std::strcmp(n, ins.name) == 0; }))
      continue;
    SCOPED_TRACE(ins.name);
    ASSERT_GE(ins.nsm, 1);
    const xmp_subinstrument& sub = ins.sub[0];
    const xmp_sample& s = mi.mod->xxs[sub.sid];
    ASSERT_TRUE(s.flg & XMP_SAMPLE_16BIT);
    const auto* d = reinterpret_cast<const int16_t*>(s.data);
    // A stretch after the attack: the loop, or from a tenth of a one-shot.
    const int from = (s.flg & XMP_SAMPLE_LOOP) ? s.lps : s.len / 10;
    const int n = std::min(4096, s.len - from - 800);
    ASSERT_GT(n, 1024);
    auto corr = [&](int lag) {
      double ab = 0, aa = 0, bb = 0;
      for (int k = 0; k < n; ++k) {
        const double x = d[from + k], y = d[from + k + lag];
        ab += x * y, aa += x * x, bb += y * y;
      }
      return ab / std::sqrt(aa * bb + 1e-9);
    };
    std::vector<double> r(801, 0.0);
    double best = 0;
    for (int lag = 12; lag <= 800; ++lag) best = std::max(best, r[size_t(lag)] = corr(lag));
    // The fundamental period: the first local maximum near the best correlation.
    int period = 0;
    for (int lag = 13; lag < 800 && !period; ++lag)
      if (r[size_t(lag)] >= 0.9 * best && r[size_t(lag)] >= r[size_t(lag - 1)] && r[size_t(lag)] >= r[size_t(lag + 1)])
        period = lag;
    ASSERT_GT(period, 0);
    const double a = r[size_t(period - 1)], b = r[size_t(period)], c = r[size_t(period + 1)];
    const double exact = period + 0.5 * (a - c) / (a - 2 * b + c);
    const double rate = 8363.0 * std::pow(2.0, (sub.xpo + sub.fin / 128.0) / 12.0);
    const double cents = 1200.0 * std::log2(rate / exact / 261.63);
    EXPECT_NEAR(cents, 0.0, 15.0) << "period " << exact << " frames at " << rate << " Hz";
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Generated, MusicModule, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<TModuleCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace selvira
