// The in-game theme: driving, E minor, 140 BPM. Fourteen patterns of four
// bars over an eighth-note bass pulse and a four-on-the-floor kick: intro,
// verse (Em-C-G-D) and chorus (C-D-Bm-Em) with a synth lead, a breakdown
// without kick, a snare build-up on the dominant B, a high chorus, a reprise
// and a turnaround that leads back into the first verse.
#include <algorithm>

#include "Instruments.h"
#include "Score.h"
#include "Themes.h"

namespace selvira::assets::music {
namespace {

// Instrument numbers start at 1 and follow the exact order in which Instruments() pushes its tones
// and drums, so the two lists must change together.
enum : int { kBass = 1, kLead, kPad, kArp, kKick, kSnare, kHat, kOpenHat, kCrash };
// Two pad channels carry the third and fifth. The snare channel also takes the crash, and the hat
// channel takes the open hat. kChannels closes the list and is the channel count handed to the
// module.
enum : int { chBass, chLead, chPad1, chPad2, chArp, chKick, chSnare, chHat, kChannels };

// The groove picks the bass figure in WriteBass and the drum pattern in WriteDrums. Turn has no
// case of its own in WriteDrums and starts from the verse beat.
enum class EGroove { Intro, Verse, Chorus, Breakdown, Build, Turn };

// One entry fills one pattern of four bars. Chords must name at least four chords, one per bar,
// because WriteSection reads chords[0] to chords[3]. A null Lead leaves the lead channel
// untouched.
struct TSection {
  const char* Chords;
  EGroove Groove;
  bool Pad, Arp, Crash;
  const char* Lead;
};

constexpr const char* kVerse = "Em C G D";
constexpr const char* kChorus = "C D Bm Em";
// Ends on two bars of B major, the dominant that resolves to the Em at the start of the next
// verse.
constexpr const char* kDominant = "C D B B";

// Each token is pitch:rows, and "-" is a rest. The lengths of each bar sum to one bar of sixteen
// rows, e.g. 3+3+2+2+2+2+2 = 16 and 6+2+2+2+4 = 16, so the whole phrase fills exactly one pattern.
constexpr const char* kHook = "E5:3 G5:3 B5:2 A5:2 G5:2 F#5:2 G5:2  E5:6 -:2 C5:2 E5:2 G5:4  "
                              "D5:3 G5:3 B5:2 D6:4 B5:4  A5:8 F#5:4 D5:4";
constexpr const char* kHookAnswer = "E5:3 G5:3 B5:2 A5:2 G5:2 F#5:2 G5:2  C6:6 -:2 B5:2 A5:2 G5:4  "
                                    "B5:3 A5:3 G5:2 D5:4 G5:4  F#5:6 E5:2 D5:4 F#5:4";
constexpr const char* kChorusTune = "G5:4 E5:2 G5:2 C6:4 B5:4  A5:4 F#5:2 A5:2 D6:4 C6:4  "
                                    "B5:6 F#5:2 D5:4 B4:4  E5:12 -:4";
constexpr const char* kChorusHigh = "G5:4 E5:2 G5:2 C6:4 E6:4  D6:4 A5:2 D6:2 F#6:4 E6:4  "
                                    "D6:6 B5:2 F#5:4 D6:4  B5:8 G5:4 E5:4";
constexpr const char* kBreakTune = "A4:8 C5:4 E5:4  B4:12 -:4  C5:4 E5:4 G5:8  F#5:12 -:4";
constexpr const char* kRiff = "B5:2 B5:2 E6:2 B5:2 G5:2 B5:2 E6:4  C6:2 C6:2 E6:2 C6:2 G5:2 C6:2 E6:4  "
                              "D6:2 B5:2 G5:2 B5:2 D6:4 B5:4  A5:4 D6:4 F#5:4 A5:4";
constexpr const char* kRiffAnswer = "B5:2 B5:2 E6:2 B5:2 G5:2 B5:2 E6:4  C6:2 C6:2 E6:2 C6:2 G5:2 C6:2 E6:4  "
                                    "D6:4 B5:4 G5:4 D6:4  F#5:4 A5:4 D6:8";
// Two bars of rest (-:32), then eight 2-row notes spelling B major, then two 8-row notes, for
// 32+16+16 = 64 rows.
constexpr const char* kTurnTune = "-:32  B4:2 D#5:2 F#5:2 B5:2 A5:2 F#5:2 D#5:2 B4:2  F#5:8 D#5:8";

// The position in this array is the pattern index, because WriteSection starts section i at row i
// * kRowsPerPattern.
const TSection kSections[] = {
    {"Em Em C D", EGroove::Intro, false, false, false, nullptr},
    {kVerse, EGroove::Verse, false, true, true, nullptr},
    {kVerse, EGroove::Verse, false, true, false, kHook},
    {kVerse, EGroove::Verse, false, true, false, kHookAnswer},
    {kChorus, EGroove::Chorus, true, false, true, kChorusTune},
    {kChorus, EGroove::Chorus, true, false, false, kChorusHigh},
    {"Am Em C D", EGroove::Breakdown, true, true, false, kBreakTune},
    {kDominant, EGroove::Build, true, true, false, nullptr},
    {kVerse, EGroove::Verse, true, true, true, kRiff},
    {kVerse, EGroove::Verse, true, true, false, kRiffAnswer},
    {kVerse, EGroove::Verse, true, false, true, kHook},
    {kChorus, EGroove::Chorus, true, false, false, kChorusTune},
    {kChorus, EGroove::Chorus, true, true, false, kChorusHigh},
    {kDominant, EGroove::Turn, false, false, false, kTurnTune},
};

// The push order must match the instrument enum above, since that enum numbers these entries from
// 1.
std::vector<xm::TInstrument> Instruments() {
  std::vector<xm::TInstrument> out;
  TToneRecipe bass;
  bass.Name = "Drive bass";
  bass.BaseMidi = 36;
  bass.TopMidi = 58;
  bass.Seconds = 0.9;
  bass.Attack = 0.003;
  // A saw whose upper harmonics close quickly, like a plucked filter sweep.
  for (int k = 1; k <= 16; ++k) bass.Partials.push_back({k, 1.0 / k, 0, 3.0 + 2.2 * k});
  bass.Volume = 48;
  out.push_back(MakeTone(bass));

  TToneRecipe lead;
  lead.Name = "Lead";
  lead.BaseMidi = 72;
  lead.TopMidi = 91;
  lead.Seconds = 1.4;
  lead.Attack = 0.004;
  // Odd partials get 1/k and even partials a quarter of that, e.g. k=2 gives 0.125. This keeps the
  // tone hollow.
  for (int k = 1; k <= 9; ++k) lead.Partials.push_back({k, (k % 2 ? 1.0 : 0.25) / k, 0, 1.0 + 0.45 * k});
  lead.Partials.push_back({1, 0.45, 1, 1.0});
  lead.VibratoHz = 5.5;
  lead.VibratoCents = 10;
  lead.VibratoDelay = 0.25;
  lead.Volume = 40;
  // The lead and the arpeggio (184) sit on opposite sides of centre.
  lead.Panning = 112;
  out.push_back(MakeTone(lead));

  TToneRecipe pad = PadRecipe("Race pad", 0.7);
  pad.Volume = 26;
  out.push_back(MakeTone(pad));

  TToneRecipe arp = PluckRecipe("Pluck");
  arp.Volume = 24;
  arp.Panning = 184;
  out.push_back(MakeTone(arp));

  out.push_back(MakeDrum(EDrum::Kick, 56, 128));
  out.push_back(MakeDrum(EDrum::Snare, 58, 120));
  out.push_back(MakeDrum(EDrum::ClosedHat, 26, 160));
  out.push_back(MakeDrum(EDrum::OpenHat, 20, 160));
  out.push_back(MakeDrum(EDrum::Crash, 30, 100));
  return out;
}

// Every figure starts at row and stays inside the bar's sixteen rows. The last offset is row 14,
// or row 8 in the breakdown.
void WriteBass(TSong& song, int row, int root, EGroove g) {
  if (g == EGroove::Breakdown) {  // half notes
    song.Note(row, chBass, root, kBass);
    song.Note(row + 8, chBass, root, kBass, 36);
    return;
  }
  // Starts hit rows 0, 3, 6, 8, 10, 12 and 14. The octave falls on rows 6 and 14 and the fifth on
  // row 10, and the downbeat is a little louder.
  if (g == EGroove::Chorus) {  // syncopated, with the fifth and octave
    const int offsets[] = {0, 3, 6, 8, 10, 12, 14};
    const int steps[] = {0, 0, 12, 0, 7, 0, 12};
    for (int k = 0; k < 7; ++k) song.Note(row + offsets[k], chBass, root + steps[k], kBass, k == 0 ? 48 : 40);
    return;
  }
  // Eight eighth notes, two rows apart. They alternate between the louder volume 46 and 36, and
  // the seventh note (row 12) jumps an octave.
  for (int k = 0; k < 8; ++k) song.Note(row + 2 * k, chBass, root + (k == 6 ? 12 : 0), kBass, k % 2 ? 36 : 46);
}

// In each pattern string, one character is one row: 'x' is loud, 'o' is soft and '.' is silent.
// bar is 0 to 3, and bar 3 carries the fills.
void WriteDrums(TSong& song, int row, int bar, EGroove g) {
  const bool last = bar == 3;
  switch (g) {
    case EGroove::Breakdown:
      song.Beat(row, chHat, kHat, "..o...o...o...o.", 28, 16);
      if (last) song.Beat(row, chSnare, kSnare, "........o.o.x.xx", 50, 32);
      return;
    case EGroove::Build: {
      // The snare roll gets denser with each bar of the build and is indexed by bar. bar must stay
      // below 4.
      static const char* kRoll[] = {"....x.......x...", "o...x...o...x...", "o.o.x.o.o.o.x.o.", "oooxoooxoooxxxxx"};
      song.Beat(row, chKick, kKick, "x...x...x...x...", 56, 40);
      song.Beat(row, chSnare, kSnare, kRoll[bar], 58, 36);
      song.Beat(row, chHat, kHat, "x.x.x.x.x.x.x.x.", 28, 16);
      return;
    }
    case EGroove::Intro:
      song.Beat(row, chKick, kKick, "x...x...x...x...", 56, 40);
      if (bar >= 1) song.Beat(row, chHat, kHat, "o.x.o.x.o.x.o.x.", 32, 18);
      if (last) song.Beat(row, chSnare, kSnare, "....x...o.o.xxxx", 58, 36);
      return;
    default:
      break;
  }
  song.Beat(row, chKick, kKick, g == EGroove::Chorus ? "x...x...x...x.o." : "x...x...x...x...", 56, 40);
  song.Beat(row, chSnare, kSnare, last ? "....x.......x.ox" : "....x.......x...", 58, 36);
  song.Beat(row, chHat, kHat, "o.x.o.x.o.x.o.x.", 32, 18);
  // On odd bars this replaces the closed hat written at row 14 on the same channel.
  if (bar % 2 == 1) song.Hit(row + 14, chHat, kOpenHat);
  // This runs after the default snare line, so its hits overwrite every cell of that bar's snare
  // pattern on the last bar of the turnaround.
  if (g == EGroove::Turn && last) song.Beat(row, chSnare, kSnare, "....x...xoxoxxxx", 58, 40);
}

// Writes bass, drums, pad and arpeggio bar by bar, then the crash and the lead across the whole
// pattern.
void WriteSection(TSong& song, int index, const TSection& s) {
  const int start = index * kRowsPerPattern;
  const std::vector<TChord> chords = Progression(s.Chords);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = start + bar * kRowsPerBar;
    const TChord& c = chords[size_t(bar)];
    // RootFrom(35) puts the bass root in the range 35 to 46. For Em, 35 + ((4 - 35) % 12 + 12) %
    // 12 = 40. The intro leaves out the bass for its first two bars.
    if (s.Groove != EGroove::Intro || bar >= 2) WriteBass(song, row, c.RootFrom(35), s.Groove);
    WriteDrums(song, row, bar, s.Groove);

    // Pad: third and fifth (the bass has the root).
    if (s.Pad) {
      // Voicing returns root, third and fifth in that order, so index 1 is the third and index 2
      // is the fifth.
      const std::vector<int> v = c.Voicing(64);
      song.Note(row, chPad1, v[1], kPad);
      song.Note(row, chPad2, v[2], kPad);
    }
    // Sixteenth-note arpeggio around E5.
    if (s.Arp) {
      // For Em near 76 the voicing is 76, 79 and 71. Sorted and extended by an octave, that gives
      // 71, 76, 79 and 83, which are the four tones that kOrder's indices 0 to 3 pick from.
      std::vector<int> tones = c.Voicing(76);
      std::sort(tones.begin(), tones.end());
      tones.push_back(tones[0] + 12);
      static const int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 1, 0, 1, 2, 3, 2, 3, 2, 1};
      // Every fourth step is accented at 24, and the others play at 16.
      for (int k = 0; k < 16; ++k) song.Note(row + k, chArp, tones[size_t(kOrder[k])], kArp, k % 4 ? 16 : 24);
    }
  }
  if (!s.Pad) {  // end a pad left over from the section before
    // A volume-0 effect on the section's first row silences a pad still sounding from the section
    // before.
    song.Cut(start, chPad1);
    song.Cut(start, chPad2);
  }
  // The grooves used with Crash leave the snare cell at the section's first row empty, so the
  // crash takes a free cell.
  if (s.Crash) song.Hit(start, chSnare, kCrash);
  // The lead goes in last, from the first row, on its own channel.
  if (s.Lead) song.Phrase(start, chLead, kLead, s.Lead);
}

}  // namespace

xm::TModule ComposeRaceTheme() {
  return ComposeLoopingModule("Selvira race", kChannels, 140, kSections, WriteSection, Instruments);
}

}  // namespace selvira::assets::music
