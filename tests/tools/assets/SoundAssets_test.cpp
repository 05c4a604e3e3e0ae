// The generated sound archive, read back through the game's own archive and
// wave readers: every effect the game plays is there once, in the format the
// mixer is given, of a sensible length, clean at both ends and levelled
// against the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/Wave.h"

namespace selvira {
namespace {

const char* const kArchive = SELVIRA_GAME_DIR "/Data/Res/Sounds.dxw";

struct TExpected {
  const char* Name;
  int MinMs, MaxMs;
  double RelativeDb;  // loudness against the weapons' median
};

// Lengths from the sound design table; loudness: Button about 12 dB under the rest.
const TExpected kEffects[] = {
    {"Laser", 100, 180, 0},        {"Laser2", 120, 200, 0},        {"Plasma", 180, 280, 0},
    {"Rail", 200, 350, 0},         {"Rocket", 300, 500, 0},        {"Explosion1", 1000, 1600, 0},
    {"Explosion2", 400, 700, 0},   {"Bonus", 250, 400, 0},         {"Button", 30, 60, -12},
    {"Reborn", 1200, 1600, 0},     {"GameOver", 1500, 2800, 0},
};

struct TDecoded {
  TWave Wave;
  std::vector<int16_t> Samples;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class SoundArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Items_ = new std::vector<TArchiveWave>(LoadWaveArchive(kArchive));
    Decoded_ = new std::map<std::string, TDecoded>;
    for (const TArchiveWave& item : *Items_) {
      TDecoded d;
      d.Wave = ParseWave(item.Riff);
      d.Samples.resize(d.Wave.Data.size() / 2);
      std::memcpy(d.Samples.data(), d.Wave.Data.data(), d.Samples.size() * 2);
      (*Decoded_)[item.Name] = std::move(d);
    }
  }
  static void TearDownTestSuite() {
    delete Items_;
    delete Decoded_;
  }
  static const TDecoded& Get(const std::string& name) { return Decoded_->at(name); }

  // RMS of the loudest 50 ms window, in dB against full scale.
  static double LoudDb(const std::vector<int16_t>& s) {
    const size_t win = std::min<size_t>(s.size(), 1102);
    double best = 0;
    for (size_t start = 0; start + win <= s.size(); start += 110) {
      double sum = 0;
      for (size_t i = start; i < start + win; ++i) sum += double(s[i]) * s[i];
      best = std::max(best, sum / double(win));
    }
    return 20.0 * std::log10(std::sqrt(best) / 32768.0);
  }

  static std::vector<TArchiveWave>* Items_;
  static std::map<std::string, TDecoded>* Decoded_;
};

std::vector<TArchiveWave>* SoundArchive::Items_ = nullptr;
std::map<std::string, TDecoded>* SoundArchive::Decoded_ = nullptr;

TEST_F(SoundArchive, HoldsExactlyTheEffectsTheGamePlaysOnceEach) {
  std::set<std::string> expected, seenLower;
  for (const TExpected& e : kEffects) expected.insert(e.Name);
  std::set<std::string> names;
  for (const TArchiveWave& item : *Items_) {
    names.insert(item.Name);
    EXPECT_TRUE(seenLower.insert(Lower(item.Name)).second) << "duplicate (ignoring case): " << item.Name;
    // The play wrapper restarts one instance: nothing may loop or cap instances.
    EXPECT_FALSE(item.Looped) << item.Name;
    EXPECT_EQ(item.MaxPlayingCount, 0) << item.Name;
  }
  EXPECT_EQ(names, expected);
}

TEST_F(SoundArchive, EveryEffectIs16BitMonoPcmOfTheRightLength) {
  for (const TExpected& e : kEffects) {
    SCOPED_TRACE(e.Name);
    ASSERT_TRUE(Decoded_->count(e.Name));
    const TWave& w = Get(e.Name).Wave;
    EXPECT_EQ(w.Format.FormatTag, 1);
    EXPECT_EQ(w.Format.Channels, 1);
    EXPECT_EQ(w.Format.SamplesPerSec, 22050u);
    EXPECT_EQ(w.Format.BitsPerSample, 16);
    EXPECT_EQ(w.Format.BlockAlign, 2);
    EXPECT_EQ(w.Format.AvgBytesPerSec, 44100u);
    EXPECT_EQ(w.Data.size() % 2, 0u);
    const double ms = double(w.Data.size() / 2) * 1000.0 / 22050.0;
    EXPECT_GE(ms, e.MinMs);
    EXPECT_LE(ms, e.MaxMs);
  }
}

TEST_F(SoundArchive, EffectsStartAndEndSilentWithoutClippingOrOffset) {
  for (const TExpected& e : kEffects) {
    SCOPED_TRACE(e.Name);
    const std::vector<int16_t>& s = Get(e.Name).Samples;
    ASSERT_GT(s.size(), 200u);
    // No click: the first and last 2 ms rise from and fall to (near) zero.
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(s[i]), 400) << "sample " << i;
      EXPECT_LE(std::abs(s[s.size() - 1 - i]), 400) << "sample from end " << i;
    }
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    int peak = 0;
    double sum = 0;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(int(v)));
      sum += v;
    }
    EXPECT_LE(peak, 29204) << "peak above -1 dBFS";  // 32767 * 10^(-1/20)
    EXPECT_GE(peak, 3000) << "nearly silent";
    EXPECT_LE(std::abs(sum / double(s.size())), 30.0) << "DC offset";
  }
}

TEST_F(SoundArchive, LoudnessIsBalancedAcrossEffects) {
  std::vector<double> weapons;
  for (const char* n : {"Laser", "Laser2", "Plasma", "Rail", "Rocket"}) weapons.push_back(LoudDb(Get(n).Samples));
  std::sort(weapons.begin(), weapons.end());
  const double median = weapons[weapons.size() / 2];
  for (const TExpected& e : kEffects) {
    SCOPED_TRACE(e.Name);
    const double rel = LoudDb(Get(e.Name).Samples) - median;
    // Blasts may stand out a little; everything else sits within a few dB.
    EXPECT_NEAR(rel, e.RelativeDb, std::string(e.Name).rfind("Explosion", 0) == 0 ? 5.0 : 3.5);
  }
}

// The five weapon sounds must be told apart by ear. A recipe copied by
// mistake (or the same sound under two names) correlates almost fully; keep
// every pair well apart, at any small time offset.
TEST_F(SoundArchive, WeaponSoundsAreNotCopiesOfEachOther) {
  const char* weapons[] = {"Laser", "Laser2", "Plasma", "Rail", "Rocket"};
  auto correlation = [](const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double best = 0;
    for (int lag = -220; lag <= 220; lag += 1) {  // +-10 ms
      double ab = 0, aa = 0, bb = 0;
      for (size_t i = 0; i < a.size(); ++i) {
        const long j = long(i) + lag;
        const double x = a[i], y = (j >= 0 && size_t(j) < b.size()) ? b[size_t(j)] : 0.0;
        ab += x * y, aa += x * x, bb += y * y;
      }
      if (aa > 0 && bb > 0) best = std::max(best, std::abs(ab) / std::sqrt(aa * bb));
    }
    return best;
  };
  for (size_t a = 0; a < std::size(weapons); ++a)
    for (size_t b = a + 1; b < std::size(weapons); ++b)
      EXPECT_LT(correlation(Get(weapons[a]).Samples, Get(weapons[b]).Samples), 0.5)
          << weapons[a] << " sounds like " << weapons[b];
}

}  // namespace
}  // namespace selvira
