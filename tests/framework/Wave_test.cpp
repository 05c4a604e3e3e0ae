// RIFF wave parsing: the chunk walk, padding, and damaged files.
#include <gtest/gtest.h>

#include "framework/Archive.h"
#include "framework/Wave.h"
#include "support/FrameworkFixtures.h"

namespace selvira::test {
namespace {

// Six bytes is an even count, so the data chunk needs no pad byte.
const std::vector<uint8_t> kSamples = {10, 20, 30, 40, 50, 60};

// Every case carries 2 channels, 22050 Hz and 16 bits. BlockAlign is 2 * 16 / 8 = 4, and
// AvgBytesPerSec is 22050 * 4 = 88200, whatever chunks surround the format.
TEST(Wave, ReadsFormatAndDataWhateverChunksLieBetween) {
  struct TCase {
    const char* What;
    std::vector<uint8_t> Riff;
  } cases[] = {
      {"plain", Riff({{"fmt ", PcmFormat(2, 22050, 16)}, {"data", kSamples}})},
      {"LIST between fmt and data", Riff({{"fmt ", PcmFormat(2, 22050, 16)}, {"LIST", {'I', 'N', 'F', 'O', 1, 2}}, {"data", kSamples}})},
      {"data first", Riff({{"data", kSamples}, {"fmt ", PcmFormat(2, 22050, 16)}})},
      {"odd chunk with pad byte", Riff({{"fmt ", PcmFormat(2, 22050, 16)}, {"note", {1, 2, 3}}, {"data", kSamples}}, true)},
      {"odd chunk without pad byte", Riff({{"fmt ", PcmFormat(2, 22050, 16)}, {"note", {1, 2, 3}}, {"data", kSamples}}, false)},
      {"zero id ends the walk", [] {
         auto r = Riff({{"fmt ", PcmFormat(2, 22050, 16)}, {"data", kSamples}});
         // If the walk read past the zero id, the 0xFF size would run beyond the buffer. A passing
         // parse shows the walk stops at that id.
         r.insert(r.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1});  // garbage after the end mark
         return r;
       }()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TWave w = ParseWave(c.Riff);
    EXPECT_EQ(w.Format.FormatTag, 1);
    EXPECT_EQ(w.Format.Channels, 2);
    EXPECT_EQ(w.Format.SamplesPerSec, 22050u);
    EXPECT_EQ(w.Format.AvgBytesPerSec, 88200u);
    EXPECT_EQ(w.Format.BlockAlign, 4);
    EXPECT_EQ(w.Format.BitsPerSample, 16);
    EXPECT_EQ(w.Data, kSamples);
  }
}

// Three data bytes, with or without a trailing pad, all come back unchanged; the pad byte is never
// taken as a sample.
TEST(Wave, OddDataChunkKeepsItsLastSample) {
  const std::vector<uint8_t> odd = {1, 2, 3};
  for (bool pad : {true, false}) {
    const TWave w = ParseWave(Riff({{"fmt ", PcmFormat(1, 8000, 8)}, {"data", odd}}, pad));
    EXPECT_EQ(w.Data, odd);
  }
}

TEST(Wave, ExtraFormatBytesAreKeptAndWrittenBack) {
  std::vector<uint8_t> fmt = PcmFormat(1, 11025, 8);
  // Four extra bytes after the 16-byte PCM format: cbSize 2, then two payload bytes. All four are
  // kept and survive WriteWaveFile followed by a reparse.
  fmt.insert(fmt.end(), {2, 0, 0xAB, 0xCD});  // cbSize 2 + two bytes
  const TWave w = ParseWave(Riff({{"fmt ", fmt}, {"data", kSamples}}));
  EXPECT_EQ(w.Format.Extra, (std::vector<uint8_t>{2, 0, 0xAB, 0xCD}));
  const TWave again = ParseWave(WriteWaveFile(w));
  EXPECT_EQ(again.Format.Extra, w.Format.Extra);
  EXPECT_EQ(again.Format.SamplesPerSec, 11025u);
  EXPECT_EQ(again.Data, kSamples);
}

TEST(Wave, DamagedFilesAreInvalid) {
  auto good = Riff({{"fmt ", PcmFormat(1, 8000, 8)}, {"data", kSamples}});
  auto notRiff = good;
  notRiff[0] = 'X';
  auto notWave = good;
  // Offset 8 holds the WAVE tag that follows RIFF and its size.
  notWave[8] = 'X';
  auto longData = good;
  // The data chunk comes last with no pad byte. Its size field's low byte therefore sits 4 bytes
  // before the six samples, and 200 claims more bytes than remain.
  longData[good.size() - kSamples.size() - 4] = 200;  // data size past the end
  struct TCase {
    const char* What;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"no RIFF", notRiff},
      {"no WAVE", notWave},
      {"data runs past the end", longData},
      {"no data chunk", Riff({{"fmt ", PcmFormat(1, 8000, 8)}})},
      {"no format chunk", Riff({{"data", kSamples}})},
      {"format too short", Riff({{"fmt ", {1, 0, 1, 0}}, {"data", kSamples}})},
      {"empty", {}},
      {"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      ParseWave(c.Bytes);
      ADD_FAILURE() << "parsed";
    } catch (const EWaveError& e) {
      // Every kind of damage gives the same message.
      EXPECT_EQ(e.Message(), "Wave is invalid");
    }
  }
  // Every truncated prefix of a valid file, from empty to one byte short, must throw rather than
  // parse.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(ParseWave(std::span<const uint8_t>(good.data(), n)), EWaveError) << "length " << n;
}

}  // namespace
}  // namespace selvira::test
