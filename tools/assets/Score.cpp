/*
 * Turns text notation into tracker cells. Pitch names become MIDI numbers, chord names become a
 * root and minor flag, and a progression string becomes a list of chords. TSong owns one pattern
 * of kRowsPerPattern rows per section, with each row holding one cell per channel. Every writer
 * addresses a song-wide row, which Cell splits into a pattern and a cell index. Note, Hit, Phrase
 * and Beat fill notes, while Cut and JumpAfter set only the effect. Bad names, out-of-range
 * pitches and rows, and malformed phrases all throw instead of being skipped.
 */
#include "Score.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace selvira::assets::music {
namespace {

int PitchClass(const std::string& name, size_t& pos) {
  // This table is indexed by letter - 'A' and holds the pitch class of each natural note, with C =
  // 0.
  static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad pitch name: " + name);
  int pc = kNatural[name[0] - 'A'];
  pos = 1;
  while (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) pc += name[pos++] == '#' ? 1 : -1;
  // The +12 wraps flats below C: "Cb" gives -1 + 12 = 11.
  return (pc + 12) % 12;
}

}  // namespace

int MidiOf(const std::string& name) {
  size_t pos = 0;
  const int pc = PitchClass(name, pos);
  if (pos >= name.size()) throw std::invalid_argument("pitch without octave: " + name);
  char* end = nullptr;
  // strtol has to consume the rest of the name, so trailing text is rejected along with octaves
  // outside 0 to 8.
  const long octave = std::strtol(name.c_str() + pos, &end, 10);
  if (*end != '\0' || octave < 0 || octave > 8) throw std::invalid_argument("bad octave: " + name);
  // Flats and sharps across C stay in the written octave's letter ("Cb4" = B3).
  int midi = 12 * (int(octave) + 1) + pc;
  if (name[0] == 'C' && pc == 11) midi -= 12;
  // "B#3" has pitch class 0, which gives 48, and moves up to 60.
  if (name[0] == 'B' && pc == 0) midi += 12;
  return midi;
}

std::vector<int> TChord::Voicing(int centre) const {
  std::vector<int> notes;
  // For each chord tone, this picks the MIDI note of that class closest to centre. On a tie the
  // strict < keeps the lower note. The result is not sorted.
  for (int interval : {0, Third(), 7}) {
    const int pc = (Root + interval) % 12;
    int best = pc;
    for (int n = pc; n < 128; n += 12)
      if (std::abs(n - centre) < std::abs(best - centre)) best = n;
    notes.push_back(best);
  }
  return notes;
}

// Gives the lowest note at or above low with the root's pitch class, so the result lies between
// low and low + 11.
int TChord::RootFrom(int low) const { return low + ((Root - low) % 12 + 12) % 12; }

TChord ChordOf(const std::string& name) {
  size_t pos = 0;
  TChord c;
  c.Root = PitchClass(name, pos);
  const std::string rest = name.substr(pos);
  // The only suffixes accepted are none (major) and "m". Anything else, such as "7", throws.
  if (rest == "m") c.Minor = true;
  else if (!rest.empty()) throw std::invalid_argument("bad chord: " + name);
  return c;
}

std::vector<TChord> Progression(const std::string& names) {
  std::istringstream in(names);
  std::vector<TChord> out;
  // Names are split on whitespace, so an empty string gives an empty progression.
  for (std::string n; in >> n;) out.push_back(ChordOf(n));
  return out;
}

TSong::TSong(int channels, int patterns) : Channels_(channels) {
  for (int i = 0; i < patterns; ++i) {
    xm::TPattern p;
    p.Rows = kRowsPerPattern;
    // Cells are stored row-major, one row of channel cells after another, which matches the index
    // Cell computes.
    p.Cells.resize(size_t(kRowsPerPattern * channels));
    Patterns_.push_back(std::move(p));
  }
}

xm::TCell& TSong::Cell(int row, int channel) {
  // Rows past the last pattern, and channels outside the count given to the constructor, throw
  // instead of growing the song.
  if (row < 0 || row >= Rows() || channel < 0 || channel >= Channels_)
    throw std::out_of_range("row " + std::to_string(row) + " channel " + std::to_string(channel) +
                            " is outside the song");
  xm::TPattern& p = Patterns_[size_t(row / kRowsPerPattern)];
  return p.Cells[size_t((row % kRowsPerPattern) * Channels_ + channel)];
}

void TSong::Note(int row, int channel, int midi, int instrument, int volume) {
  // The pattern note is midi - 11. The accepted range 1 to 96 therefore covers MIDI 12 to 107.
  const int note = midi - 11;  // middle C (60) is pattern note 49
  if (note < 1 || note > 96) throw std::invalid_argument("pitch out of range: " + std::to_string(midi));
  xm::TCell& c = Cell(row, channel);
  c.Note = uint8_t(note);
  c.Instrument = uint8_t(instrument);
  // A negative volume leaves whatever effect the cell already holds. Volumes above 64 are clamped
  // to 64.
  if (volume >= 0) {
    c.Effect = xm::kFxSetVolume;
    c.Param = uint8_t(std::min(volume, 64));
  }
}

// Drums are always triggered at MIDI 60, which is pattern note 49.
void TSong::Hit(int row, int channel, int instrument, int volume) { Note(row, channel, 60, instrument, volume); }

// Only the effect is written, so any note already in the cell stays but is set to volume 0.
void TSong::Cut(int row, int channel) {
  xm::TCell& c = Cell(row, channel);
  c.Effect = xm::kFxSetVolume;
  c.Param = 0;
}

// A token is pitch:rows, with an optional @volume that overrides volume for that note, e.g.
// "E5:3@40". "-" is a rest, and it writes a cut only when cutRests is set. The return value is the
// row after the last token.
int TSong::Phrase(int row, int channel, int instrument, const std::string& text, int transpose, int volume,
                  bool cutRests) {
  std::istringstream in(text);
  for (std::string token; in >> token;) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("phrase token without length: " + token);
    const std::string pitch = token.substr(0, colon);
    std::string len = token.substr(colon + 1);
    int vol = volume;
    if (const size_t at = len.find('@'); at != std::string::npos) {
      vol = std::stoi(len.substr(at + 1));
      len = len.substr(0, at);
    }
    // stoi throws on a length that is not a number, and zero or negative lengths are rejected
    // next.
    const int rows = std::stoi(len);
    if (rows <= 0) throw std::invalid_argument("phrase length must be positive: " + token);
    if (pitch == "-") {
      if (cutRests) Cut(row, channel);
    } else {
      Note(row, channel, MidiOf(pitch) + transpose, instrument, vol);
    }
    row += rows;
  }
  return row;
}

// Each character of bar covers one row from row. 'x' plays at loud, 'o' at soft, and any other
// character is skipped.
void TSong::Beat(int row, int channel, int instrument, const std::string& bar, int loud, int soft) {
  for (size_t i = 0; i < bar.size(); ++i) {
    if (bar[i] == 'x') Hit(row + int(i), channel, instrument, loud);
    else if (bar[i] == 'o') Hit(row + int(i), channel, instrument, soft);
  }
}

// The jump to order goes into the first channel at that row whose effect and parameter are both
// zero. If every channel's slot is taken, it throws.
void TSong::JumpAfter(int row, int order) {
  for (int ch = 0; ch < Channels_; ++ch) {
    xm::TCell& c = Cell(row, ch);
    if (c.Effect == 0 && c.Param == 0) {
      c.Effect = xm::kFxPositionJump;
      c.Param = uint8_t(order);
      return;
    }
  }
  throw std::logic_error("no free effect slot for the jump at row " + std::to_string(row));
}

}  // namespace selvira::assets::music
