#pragma once
// A small writer of FastTracker 2 modules (XM, version 0x0104): linear
// frequency table, packed patterns, one 16-bit sample per instrument, no
// envelopes. WriteXm checks the limits every player relies on and throws
// std::invalid_argument naming the broken one instead of writing a file that
// some player would refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace selvira::assets::xm {

inline constexpr uint8_t kKeyOff = 97;
// Effect numbers used by the compositions.
inline constexpr uint8_t kFxPositionJump = 0x0B;  // Bxx
inline constexpr uint8_t kFxSetVolume = 0x0C;     // Cxx, 0..64
inline constexpr uint8_t kFxSetSpeed = 0x0F;      // Fxx: < 32 speed, >= 32 BPM

struct TCell {
  uint8_t Note = 0;        // 1..96 (49 = the sample's own rate), 97 key off, 0 none
  uint8_t Instrument = 0;  // 1-based, 0 none
  uint8_t Volume = 0;      // volume column byte, 0 none
  uint8_t Effect = 0, Param = 0;
};

struct TPattern {
  int Rows = 64;
  std::vector<TCell> Cells;  // row-major, Rows x channels
};

struct TSample {
  std::string Name;
  std::vector<int16_t> Data;       // frames
  uint32_t LoopStart = 0;          // frames
  uint32_t LoopLength = 0;         // frames, 0 = no loop (forward loop otherwise)
  uint8_t Volume = 64;             // 0..64
  int8_t Finetune = 0;             // 1/128 semitone; keep to multiples of 8
  uint8_t Panning = 128;           // 128 = centre
  int8_t RelativeNote = 0;         // semitones added to the played note
};

struct TInstrument {
  std::string Name;
  TSample Sample;
};

struct TModule {
  std::string Name;
  std::string Tracker = "Selvira XM writer";
  int Channels = 8;
  int Speed = 6;  // ticks per row
  int Bpm = 125;
  int RestartPosition = 0;
  std::vector<uint8_t> Orders;  // pattern index per song position
  std::vector<TPattern> Patterns;
  std::vector<TInstrument> Instruments;
};

// Packs one pattern's cells (the bytes after the 9-byte pattern header).
std::vector<uint8_t> PackPattern(const TPattern& pattern, int channels);
std::vector<uint8_t> WriteXm(const TModule& module);

}  // namespace selvira::assets::xm
