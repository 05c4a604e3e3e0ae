/*
 * Reads a RIFF WAVE image into a TWave, checks a format against the limits a sound device plays,
 * and writes a TWave back as a RIFF image. ParseWave walks the chunks with a TByteReader whose
 * failure action throws, so any read past the end becomes "Wave is invalid". CheckWaveFormat
 * throws its own message naming the bad field. WriteWaveFile emits only "fmt " and "data" and
 * fills in the RIFF size last, once the total length is known.
 */
#include "framework/Wave.h"

#include <optional>
#include <string>

#include "framework/Archive.h"
#include "framework/ByteReader.h"

namespace selvira {

namespace {
[[noreturn]] void Invalid() { throw EWaveError("Wave is invalid"); }
struct TFailWave {
  [[noreturn]] void operator()() const { Invalid(); }
};
using TReader = TByteReader<TFailWave>;

// True when every byte lies between space and tilde; an empty span gives true.
bool PrintableId(std::span<const uint8_t> id) {
  for (uint8_t c : id)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}
}  // namespace

TWave ParseWave(std::span<const uint8_t> riff) {
  TReader r(riff, TFailWave{});
  if (!r.Matches("RIFF", 4)) Invalid();
  r.Skip(4);
  r.U32();  // RIFF size: the data's own length decides
  if (!r.Matches("WAVE", 4)) Invalid();
  r.Skip(4);

  TWave wave;
  bool haveFormat = false;
  std::optional<std::span<const uint8_t>> data;
  // Fewer than 8 bytes cannot hold a chunk header, so such trailing bytes are ignored.
  while (r.Left() >= 8) {
    const auto id = r.Bytes(4);
    if (id[0] == 0 && id[1] == 0 && id[2] == 0 && id[3] == 0) break;
    const uint32_t size = r.U32();
    const auto body = r.Bytes(size);  // a chunk running past the end is invalid
    const std::string tag(reinterpret_cast<const char*>(id.data()), 4);
    // A later "fmt " or "data" chunk replaces an earlier one.
    if (tag == "fmt ") {
      // 14 bytes is the record up to BlockAlign (2+2+4+4+2); a 14- or 15-byte chunk leaves
      // BitsPerSample at 0.
      if (size < 14) Invalid();
      TReader f(body, TFailWave{});
      wave.Format.FormatTag = f.U16();
      wave.Format.Channels = f.U16();
      wave.Format.SamplesPerSec = f.U32();
      wave.Format.AvgBytesPerSec = f.U32();
      wave.Format.BlockAlign = f.U16();
      wave.Format.BitsPerSample = size >= 16 ? f.U16() : 0;
      // Extra is whatever follows the fields read, for example 2 bytes of an 18-byte chunk.
      wave.Format.Extra.assign(body.begin() + f.Pos(), body.end());
      haveFormat = true;
    } else if (tag == "data") {
      data = body;
    }
    // Chunks of odd size are followed by a pad byte in files that keep to the
    // RIFF rule, and not in some others. Skip a 0 byte only when a printable
    // chunk id follows it, so unpadded files and the 0 end marker read as before.
    if ((size & 1) && r.Left() >= 5 && r.Peek() == 0 && PrintableId(r.Data().subspan(r.Pos() + 1, 4)))
      r.Skip(1);
  }
  // An empty "data" chunk still counts as present.
  if (!haveFormat || !data) Invalid();
  wave.Data.assign(data->begin(), data->end());
  return wave;
}

void CheckWaveFormat(const TWaveFormat& f) {
  const auto refuse = [](const std::string& what) { throw EWaveError("Wave format is invalid: " + what); };
  if (f.Channels < 1 || f.Channels > 8) refuse(std::to_string(f.Channels) + " channels");
  if (f.SamplesPerSec < 1000 || f.SamplesPerSec > 384000)
    refuse(std::to_string(f.SamplesPerSec) + " samples per second");
  if (f.BlockAlign == 0) refuse("block size 0");
  if (f.FormatTag != 1) return;  // compressed formats have their own block rules
  const uint32_t bits = f.BitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) refuse(std::to_string(bits) + " bits per sample");
  // For example, 2 channels of 16 bits need BlockAlign 4.
  if (f.BlockAlign != f.Channels * bits / 8)
    refuse("block size " + std::to_string(f.BlockAlign) + " for " + std::to_string(f.Channels) + " channels of " +
           std::to_string(bits) + " bits");
}

std::vector<uint8_t> WriteWaveFile(const TWave& wave) {
  std::vector<uint8_t> out;
  out.reserve(64 + wave.Format.Extra.size() + wave.Data.size());
  auto u16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  const uint32_t fmtSize = 16 + uint32_t(wave.Format.Extra.size());
  tag("RIFF");
  u32(0);  // patched below
  tag("WAVE");
  tag("fmt ");
  u32(fmtSize);
  u16(wave.Format.FormatTag);
  u16(wave.Format.Channels);
  u32(wave.Format.SamplesPerSec);
  u32(wave.Format.AvgBytesPerSec);
  u16(wave.Format.BlockAlign);
  u16(wave.Format.BitsPerSample);
  out.insert(out.end(), wave.Format.Extra.begin(), wave.Format.Extra.end());
  // The pad byte keeps the next chunk on an even offset and is not counted in fmtSize.
  if (fmtSize & 1) out.push_back(0);
  tag("data");
  u32(uint32_t(wave.Data.size()));
  out.insert(out.end(), wave.Data.begin(), wave.Data.end());
  if (wave.Data.size() & 1) out.push_back(0);
  // Counts everything after the size field: with no extra bytes and 4 data bytes the image is 48
  // bytes, so riffSize is 40.
  const uint32_t riffSize = uint32_t(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(riffSize >> (8 * i));
  return out;
}

}  // namespace selvira
