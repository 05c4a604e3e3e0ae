// Damaged archives are refused whole, with the file and (where known) the
// item named and control bytes escaped: a stream shorter or longer than its
// header declares, a list that ends before its stream does, a property name
// with control bytes, and sound formats no device plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "framework/Wave.h"

namespace selvira {
namespace {

std::vector<uint8_t> Pictures() {
  std::vector<TPictureItemDesc> items(2);
  items[0].Name = "Player";
  items[0].Picture.Resize(4, 3);
  items[1].Name = "RocketBullet";
  items[1].Picture.Resize(2, 2);
  return WritePictureArchive(items);
}

// The offset of the stream size in the resource header.
size_t SizeField(const std::vector<uint8_t>& b) {
  size_t n = 0;
  while (b[3 + n] != 0) ++n;
  return n + 6;
}
uint32_t DeclaredSize(const std::vector<uint8_t>& b) {
  const size_t p = SizeField(b);
  return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24;
}
void Declare(std::vector<uint8_t>& b, uint32_t size) {
  for (int i = 0; i < 4; ++i) b[SizeField(b) + i] = uint8_t(size >> (8 * i));
}
size_t Find(const std::vector<uint8_t>& b, const std::string& s) {
  return size_t(std::search(b.begin(), b.end(), s.begin(), s.end()) - b.begin());
}

TEST(ArchiveRefusals, DamagedStreamsAreRefusedNamingTheFile) {
  struct TCase {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    std::string Message;  // part of what()
  };
  const std::vector<TCase> cases = {
      {"stream cut short", [](auto& b) { b.resize(b.size() - 5); }, "shorter than its header declares"},
      {"declared longer than the file", [](auto& b) { Declare(b, DeclaredSize(b) + 1); },
       "shorter than its header declares"},
      {"bytes after the list within the stream",
       [](auto& b) {
         b.insert(b.end(), {'R', 'e', 's', 't'});
         Declare(b, DeclaredSize(b) + 4);
       },
       "List ends 4 bytes before the end of the stream"},
      {"the list ends early (a name's length damaged)",
       [](auto& b) {
         // "Player" read as 0 characters: the rest of its item is misread,
         // and the list stops early or breaks.
         b[Find(b, "Player") - 1] = 0;
       },
       "(file \"archive.dxg\""},
      {"a property name with a NUL and an ESC",
       [](auto& b) {
         const size_t p = Find(b, "Picture.Data");
         b[p + 2] = 0;
         b[p + 3] = 0x1B;
       },
       "Property Pi\\x00\\x1Bure.Data does not exist (file \"archive.dxg\", item \"Player\")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<uint8_t> b = Pictures();
    ASSERT_NO_THROW(ReadPictureArchive(b, "archive.dxg"));
    c.Damage(b);
    try {
      ReadPictureArchive(b, "archive.dxg");
      ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.Message), std::string::npos) << what;
      EXPECT_EQ(e.File(), "archive.dxg") << what;
      for (unsigned char ch : what) EXPECT_GE(ch, 0x20) << what;
    }
  }
}

TEST(ArchiveRefusals, AbsurdSoundFormatsAreRefusedNamingTheItem) {
  struct TCase {
    const char* Name;
    std::function<void(TWaveFormat&)> Change;
    const char* Message;
  };
  const std::vector<TCase> cases = {
      {"32769 channels", [](auto& f) { f.Channels = 32769; }, "32769 channels"},
      {"no channels", [](auto& f) { f.Channels = 0; }, "0 channels"},
      {"rate 0", [](auto& f) { f.SamplesPerSec = 0; }, "0 samples per second"},
      {"rate 4 GHz", [](auto& f) { f.SamplesPerSec = 4000000000u; }, "4000000000 samples per second"},
      {"block 0", [](auto& f) { f.BlockAlign = 0; }, "block size 0"},
      {"12-bit PCM", [](auto& f) { f.BitsPerSample = 12; }, "12 bits per sample"},
      {"block not matching", [](auto& f) { f.BlockAlign = 3; }, "block size 3 for 2 channels of 16 bits"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWave w;
    w.Format = {1, 2, 22050, 88200, 4, 16, {}};
    w.Data.assign(16, 0);
    ASSERT_NO_THROW(ReadWaveArchive(WriteWaveArchive({{"Engine", WriteWaveFile(w), true, 0}}), "s.dxw"));
    c.Change(w.Format);
    try {
      ReadWaveArchive(WriteWaveArchive({{"Engine", WriteWaveFile(w), true, 0}}), "s.dxw");
      ADD_FAILURE() << "loaded";
    } catch (const EWaveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
      EXPECT_EQ(e.File(), "s.dxw");
      EXPECT_EQ(e.Item(), "Engine");
    }
  }
  // Compressed formats keep their own block sizes.
  TWave adpcm;
  adpcm.Format = {2, 1, 22050, 11155, 512, 4, {}};
  adpcm.Data.assign(512, 0);
  EXPECT_NO_THROW(ReadWaveArchive(WriteWaveArchive({{"Adpcm", WriteWaveFile(adpcm), false, 0}}), "s.dxw"));
}

}  // namespace
}  // namespace selvira
