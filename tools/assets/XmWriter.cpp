/*
 * Serialises a TModule into XM bytes. WriteXm first runs Validate, which throws
 * std::invalid_argument on the first broken limit, so an invalid module yields no bytes. It then
 * writes the header with a 256-entry order table. Each pattern follows as a 9-byte header plus the
 * PackPattern bytes, and each instrument as a fixed header, one sample header and delta-coded
 * 16-bit data. TOut gathers everything little-endian in one growing buffer.
 */
#include "XmWriter.h"

#include <stdexcept>

namespace selvira::assets::xm {
namespace {

class TOut {
 public:
  std::vector<uint8_t> Bytes;
  void U8(uint8_t v) { Bytes.push_back(v); }
  void U16(uint16_t v) { U8(uint8_t(v)), U8(uint8_t(v >> 8)); }
  // Writing the low half first keeps the whole value little-endian.
  void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
  void Zeros(size_t n) { Bytes.insert(Bytes.end(), n, 0); }
  // Fixed-length text, zero padded, not terminated.
  void Text(const std::string& s, size_t len) {
    for (size_t i = 0; i < len; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
  }
  void Append(const std::vector<uint8_t>& v) { Bytes.insert(Bytes.end(), v.begin(), v.end()); }
};

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument("XM module: " + what);
}

void Validate(const TModule& m) {
  Require(m.Channels >= 1 && m.Channels <= 32, "channel count must be 1..32");
  Require(m.Speed >= 1 && m.Speed <= 31, "speed must be 1..31");
  Require(m.Bpm >= 32 && m.Bpm <= 255, "BPM must be 32..255");
  Require(!m.Orders.empty() && m.Orders.size() <= 256, "song length must be 1..256");
  Require(m.RestartPosition >= 0 && size_t(m.RestartPosition) < m.Orders.size(),
          "restart position must lie inside the song");
  Require(!m.Patterns.empty() && m.Patterns.size() <= 256, "pattern count must be 1..256");
  Require(!m.Instruments.empty() && m.Instruments.size() <= 128, "instrument count must be 1..128");
  // Orders are 0-based pattern indices, so each must be below the pattern count.
  for (uint8_t o : m.Orders) Require(o < m.Patterns.size(), "order entry names a missing pattern");
  for (const TPattern& p : m.Patterns) {
    Require(p.Rows >= 1 && p.Rows <= 256, "pattern rows must be 1..256");
    Require(p.Cells.size() == size_t(p.Rows) * size_t(m.Channels), "pattern cell count must be rows x channels");
    for (const TCell& c : p.Cells) {
      Require(c.Note <= kKeyOff, "note must be 0..97");
      // Instrument numbers are 1-based with 0 meaning none, so a value equal to the count is
      // allowed.
      Require(c.Instrument <= m.Instruments.size(), "cell names a missing instrument");
      Require(!(c.Effect == kFxSetSpeed && c.Param == 0), "F00 is not allowed");
    }
  }
  for (const TInstrument& ins : m.Instruments) {
    const TSample& s = ins.Sample;
    Require(!s.Data.empty(), "instrument '" + ins.Name + "' has no sample data");
    Require(s.Volume <= 64, "sample volume must be 0..64");
    // Loop bounds are in frames; with LoopLength 0, LoopStart may be anything up to the frame
    // count.
    Require(s.LoopStart + s.LoopLength <= s.Data.size(), "loop of '" + ins.Name + "' runs past its sample");
    // The byte length, not the frame count, must fit the 32-bit length field.
    Require(s.Data.size() * 2 <= 0xFFFFFFFFull, "sample too long");
  }
}

}  // namespace

// Reads Rows × channels cells row-major, so Cells must hold at least that many. Each cell becomes
// 0x80 | a bit per non-zero field, followed by those fields. An empty cell is the single byte
// 0x80; note 49 with instrument 2 gives 0x83, 49, 2.
std::vector<uint8_t> PackPattern(const TPattern& pattern, int channels) {
  std::vector<uint8_t> out;
  for (int i = 0; i < pattern.Rows * channels; ++i) {
    const TCell& c = pattern.Cells[size_t(i)];
    const uint8_t fields[5] = {c.Note, c.Instrument, c.Volume, c.Effect, c.Param};
    uint8_t flags = 0;
    for (int k = 0; k < 5; ++k)
      if (fields[k]) flags |= uint8_t(1u << k);
    // The raw form needs no flag byte; this is unambiguous only because a validated note is at
    // most 97, so its high bit is clear.
    if (flags == 0x1F) {  // every field set: the unpacked form is a byte shorter
      out.insert(out.end(), fields, fields + 5);
      continue;
    }
    out.push_back(uint8_t(0x80 | flags));
    for (int k = 0; k < 5; ++k)
      if (fields[k]) out.push_back(fields[k]);
  }
  return out;
}

std::vector<uint8_t> WriteXm(const TModule& m) {
  Validate(m);
  TOut o;
  o.Text("Extended Module: ", 17);
  o.Text(m.Name, 20);
  o.U8(0x1A);
  o.Text(m.Tracker, 20);
  o.U16(0x0104);
  // Counts from this length field to the end of the order table.
  o.U32(276);  // header size from here: 4 + 16 + 256
  o.U16(uint16_t(m.Orders.size()));
  o.U16(uint16_t(m.RestartPosition));
  o.U16(uint16_t(m.Channels));
  o.U16(uint16_t(m.Patterns.size()));
  o.U16(uint16_t(m.Instruments.size()));
  o.U16(1);  // linear frequency table
  o.U16(uint16_t(m.Speed));
  o.U16(uint16_t(m.Bpm));
  for (size_t i = 0; i < 256; ++i) o.U8(i < m.Orders.size() ? m.Orders[i] : 0);

  for (const TPattern& p : m.Patterns) {
    const std::vector<uint8_t> packed = PackPattern(p, m.Channels);
    // The packed length is stored in 16 bits below.
    Require(packed.size() <= 0xFFFF, "pattern data too long");
    // The header length 9 includes this field; the next byte is packing type 0.
    o.U32(9);
    o.U8(0);
    o.U16(uint16_t(p.Rows));
    o.U16(uint16_t(packed.size()));
    o.Append(packed);
  }

  for (const TInstrument& ins : m.Instruments) {
    const TSample& s = ins.Sample;
    o.U32(263);
    o.Text(ins.Name, 22);
    o.U8(0);
    o.U16(1);    // one sample
    o.U32(40);   // sample header size
    o.Zeros(96);  // keymap: sample 0 for every note
    o.Zeros(48 + 48);  // envelopes, unused
    o.Zeros(2);  // no envelope points
    o.Zeros(6);  // sustain and loop points
    o.Zeros(2);  // envelope types: off
    o.Zeros(4);  // no auto-vibrato
    o.U16(0);    // no fadeout
    o.Zeros(22);

    // Lengths and loop points are stored in bytes, so frames are doubled.
    o.U32(uint32_t(s.Data.size() * 2));
    o.U32(s.LoopStart * 2);
    o.U32(s.LoopLength * 2);
    o.U8(s.Volume);
    o.U8(uint8_t(s.Finetune));
    o.U8(uint8_t(0x10 | (s.LoopLength ? 1 : 0)));  // 16-bit, forward loop when looped
    o.U8(s.Panning);
    o.U8(uint8_t(s.RelativeNote));
    o.U8(0);
    o.Text(s.Name, 22);

    // Each value is stored as its difference from the previous one, modulo 65536: 100 then 90 is
    // written as 100 then 0xFFF6.
    int16_t prev = 0;  // stored as wrapping deltas
    for (int16_t v : s.Data) {
      o.U16(uint16_t(uint16_t(v) - uint16_t(prev)));
      prev = v;
    }
  }
  return o.Bytes;
}

}  // namespace selvira::assets::xm
