// The menu theme: calm and spacey, A minor, 100 BPM. Ten patterns of four
// bars: a pad intro, then two verses of a bell melody over Am-F-C-G and
// F-G-Em-Am, a lighter bridge over Dm-F-C-E, a last verse and a turnaround
// that lands on E to lead back into the first verse.
#include <algorithm>

#include "Instruments.h"
#include "Score.h"
#include "Themes.h"

namespace selvira::assets::music {
namespace {

enum : int { kPad = 1, kBass, kArp, kLead, kKick, kShaker, kHat };
enum : int { chBass, chPad1, chPad2, chPad3, chArp, chLead, chKick, chPerc, kChannels };

struct TSection {
  const char* Chords;  // one per bar
  int PadVolume;
  int Arp;             // 0 none, 1 eighths, 2 sixteenths up and down
  int Bass;            // 0 none, 1 held roots, 2 moving line
  int Drums;           // 0 none, 1 shaker, 2 shaker and kick, 3 shaker, kick and hats
  const char* Lead;    // four bars, or nullptr
};

constexpr const char* kVerse = "Am F C G";
constexpr const char* kLift = "F G Em Am";
constexpr const char* kBridge = "Dm F C E";

// The melodies, four bars each (16 rows to a bar).
constexpr const char* kTheme = "E5:6 D5:2 C5:4 E5:4  A5:8 G5:4 F5:4  E5:6 G5:2 C5:4 E5:4  D5:12 -:4";
constexpr const char* kThemeAnswer = "E5:6 D5:2 C5:4 E5:4  A5:6 C6:2 B5:4 A5:4  G5:6 E5:2 C5:4 D5:4  B4:8 D5:4 G5:4";
constexpr const char* kThemeHigh = "A5:6 G5:2 E5:4 A5:4  C6:8 B5:4 A5:4  G5:6 E5:2 G5:4 C6:4  B5:4 A5:4 G5:4 D5:4";
constexpr const char* kLiftTune = "C6:4 A5:4 F5:4 A5:4  B5:6 D6:2 B5:4 G5:4  G5:6 E5:2 B4:4 E5:4  A5:12 -:4";
constexpr const char* kLiftHigh = "F5:2 A5:2 C6:4 A5:4 C6:4  D6:6 C6:2 B5:4 G5:4  E6:6 D6:2 B5:4 G5:4  A5:8 E5:4 C5:4";
constexpr const char* kBridgeTune = "-:4 F5:4 A5:8  C6:8 A5:8  G5:4 E5:4 C5:8  B4:8 G#5:8";
constexpr const char* kBridgeAnswer = "D6:8 A5:4 F5:4  C6:6 A5:2 F5:8  E5:4 G5:4 C6:8  B5:8 G#5:4 E5:4";
constexpr const char* kTurnaround = "E5:4 A5:4 C6:8  A5:8 F5:8  D5:8 F5:8  E5:8 G#5:8";

const TSection kSections[] = {
    {kVerse, 0, 0, 0, 1, nullptr},  // intro: the pad fades in (volume set per bar below)
    {kVerse, 32, 1, 1, 2, nullptr},
    {kVerse, 28, 1, 2, 3, kTheme},
    {kLift, 28, 1, 2, 3, kLiftTune},
    {kVerse, 28, 1, 2, 3, kThemeAnswer},
    {kBridge, 34, 2, 1, 1, kBridgeTune},
    {kBridge, 30, 2, 2, 3, kBridgeAnswer},
    {kLift, 28, 1, 2, 3, kLiftHigh},
    {kVerse, 28, 2, 2, 3, kThemeHigh},
    {"Am F Dm E", 30, 1, 1, 2, kTurnaround},
};

std::vector<xm::TInstrument> Instruments() {
  std::vector<xm::TInstrument> out;
  TToneRecipe pad = PadRecipe("Pad", 0.3);
  pad.Volume = 40;
  out.push_back(MakeTone(pad));

  TToneRecipe bass;
  bass.Name = "Soft bass";
  bass.BaseMidi = 36;
  bass.TopMidi = 57;
  bass.Looped = true;
  bass.Attack = 0.03;
  bass.Partials = {{1, 1.0}, {2, 0.3}, {3, 0.1}, {4, 0.04}};
  bass.Volume = 40;
  out.push_back(MakeTone(bass));

  TToneRecipe arp = PluckRecipe("Pluck");
  arp.Volume = 30;
  arp.Panning = 176;
  out.push_back(MakeTone(arp));

  TToneRecipe bell;
  bell.Name = "Bell lead";
  bell.BaseMidi = 72;
  bell.TopMidi = 88;
  bell.Seconds = 3.0;
  bell.Attack = 0.008;
  bell.Partials = {{1, 1.0, 0, 0.8}, {1, 0.4, 1, 0.8}, {2, 0.35, 0, 1.6}, {3, 0.15, 0, 2.8},
                   {4, 0.1, 0, 3.6}, {5, 0.04, 0, 5.0}, {7, 0.03, 0, 8.0}};
  bell.VibratoHz = 4.5;
  bell.VibratoCents = 8;
  bell.VibratoDelay = 0.4;
  bell.Volume = 54;
  bell.Panning = 104;
  out.push_back(MakeTone(bell));

  out.push_back(MakeDrum(EDrum::SoftKick, 48, 128));
  out.push_back(MakeDrum(EDrum::Shaker, 26, 164));
  out.push_back(MakeDrum(EDrum::ClosedHat, 18, 150));
  return out;
}

void WriteSection(TSong& song, int index, const TSection& s) {
  const int start = index * kRowsPerPattern;
  const std::vector<TChord> chords = Progression(s.Chords);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = start + bar * kRowsPerBar;
    const TChord& c = chords[size_t(bar)];

    // Pad: the triad near G4, one voice per channel.
    const int padVolume = index == 0 ? 12 + 8 * bar : s.PadVolume;
    const std::vector<int> pad = c.Voicing(64);
    for (int v = 0; v < 3; ++v) song.Note(row, chPad1 + v, pad[size_t(v)], kPad, padVolume);

    // Bass: held root, or root-root-fifth-octave.
    const int root = c.RootFrom(33);
    if (s.Bass == 1) {
      song.Note(row, chBass, root, kBass);
    } else if (s.Bass == 2) {
      song.Note(row, chBass, root, kBass);
      song.Note(row + 6, chBass, root, kBass, 36);
      song.Note(row + 8, chBass, root + 7, kBass, 40);
      song.Note(row + 12, chBass, root + 12, kBass, 36);
    }

    // Arpeggio over the chord tones around A4, with the root an octave up on top.
    std::vector<int> tones = c.Voicing(69);
    std::sort(tones.begin(), tones.end());
    tones.push_back(tones[0] + 12);
    tones.push_back(tones[1] + 12);
    static const int kEighths[] = {0, 1, 2, 3, 2, 1, 0, 1};
    static const int kSixteenths[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1};
    if (s.Arp == 1 || (index == 0 && bar >= 2)) {
      for (int k = 0; k < 8; ++k)
        song.Note(row + 2 * k, chArp, tones[size_t(kEighths[k])], kArp, index == 0 ? 14 + 6 * (bar - 2) : 30);
    } else if (s.Arp == 2) {
      for (int k = 0; k < 16; ++k) song.Note(row + k, chArp, tones[size_t(kSixteenths[k])], kArp, k % 4 ? 18 : 26);
    }

    // Light percussion.
    const bool lastBar = bar == 3;
    if (s.Drums >= 1 && !(index == 0 && bar < 2)) song.Beat(row, chPerc, kShaker, "..x...x...x...x.", 30, 18);
    if (s.Drums >= 2) song.Beat(row, chKick, kKick, lastBar ? "x.........x...x." : "x.........x.....", 48, 30);
    if (s.Drums >= 3) song.Beat(row, chPerc, kHat, "o...o...o...o...", 24, 16);
  }
  if (s.Lead) song.Phrase(start, chLead, kLead, s.Lead);
}

}  // namespace

xm::TModule ComposeMenuTheme() {
  return ComposeLoopingModule("Selvira menu", kChannels, 100, kSections, WriteSection, Instruments);
}

}  // namespace selvira::assets::music
