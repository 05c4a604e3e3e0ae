#pragma once
// Writing music into XM patterns: rows are counted from the start of the song
// (pattern i holds rows 64·i .. 64·i + 63), so phrases may cross patterns.
// Pitches are MIDI numbers (60 = middle C) and become pattern notes here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "XmWriter.h"

namespace selvira::assets::music {

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kRowsPerBar = 16;  // 4 beats of 4 rows

// "A4", "C#5", "Bb3" -> MIDI number; throws std::invalid_argument on bad text.
int MidiOf(const std::string& name);

// A triad named like "Am", "F", "C#m", "Bb": its root pitch class and whether it is minor.
struct TChord {
  int Root = 0;  // 0 = C .. 11 = B
  bool Minor = false;
  // The chord tones (root, third, fifth) placed each in the octave nearest `centre`.
  std::vector<int> Voicing(int centre) const;
  // MIDI number of the root in the octave starting at `low` (low <= result < low + 12).
  int RootFrom(int low) const;
  int Third() const { return Minor ? 3 : 4; }
};
TChord ChordOf(const std::string& name);
// "Am F C G" -> four chords.
std::vector<TChord> Progression(const std::string& names);

class TSong {
 public:
  TSong(int channels, int patterns);

  int Channels() const { return Channels_; }
  int Rows() const { return int(Patterns_.size()) * kRowsPerPattern; }

  // A note (MIDI pitch) with its instrument; volume 0..64 as Cxx, or -1 for the sample's own.
  void Note(int row, int channel, int midi, int instrument, int volume = -1);
  // A drum hit: the instrument at its own rate.
  void Hit(int row, int channel, int instrument, int volume = -1);
  // Silences the channel (C00).
  void Cut(int row, int channel);
  // Plays a phrase "E5:3 G5:3 -:2 ...": pitch (or "-" for a rest) and length in rows,
  // optionally "@volume". A rest cuts a sustained sound when `cutRests` is set.
  // Returns the row after the phrase.
  int Phrase(int row, int channel, int instrument, const std::string& text, int transpose = 0,
             int volume = -1, bool cutRests = false);
  // Drum line over one bar: 'x' loud hit, 'o' soft hit, anything else nothing.
  void Beat(int row, int channel, int instrument, const std::string& bar, int loud, int soft);
  // Jumps to song position `order` after `row` (Bxx in a free effect slot of that row).
  void JumpAfter(int row, int order);

  xm::TPattern& Pattern(int i) { return Patterns_[size_t(i)]; }
  std::vector<xm::TPattern> TakePatterns() { return std::move(Patterns_); }

 private:
  xm::TCell& Cell(int row, int channel);
  int Channels_;
  std::vector<xm::TPattern> Patterns_;
};

// A module of one pattern a section, each written by `write(song, index, section)`, at speed 6:
// it plays every section once, then jumps back to the second pattern (past the intro) and loops.
template <class Section, std::size_t N, class Write, class MakeInstruments>
xm::TModule ComposeLoopingModule(const char* name, int channels, int bpm, const Section (&sections)[N],
                                 Write write, MakeInstruments instruments) {
  const int count = int(N);
  TSong song(channels, count);
  for (int i = 0; i < count; ++i) write(song, i, sections[i]);
  song.JumpAfter(song.Rows() - 1, 1);

  xm::TModule m;
  m.Name = name;
  m.Channels = channels;
  m.Speed = 6;
  m.Bpm = bpm;
  m.RestartPosition = 1;
  for (int i = 0; i < count; ++i) m.Orders.push_back(uint8_t(i));
  m.Patterns = song.TakePatterns();
  m.Instruments = instruments();
  return m;
}

}  // namespace selvira::assets::music
