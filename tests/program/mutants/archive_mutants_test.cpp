// A seeded mutation run of the archive reader, as the game and dxgtool load
// archive files: a few hundred damaged copies of a picture and a sound
// archive. Each must load or be refused with a message that names the file
// and carries no raw control bytes. The fuzzer (fuzz/) searches far wider;
// this run is small enough for every build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "framework/Wave.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(SELVIRA_GAME_DIR).parent_path() / "tools" / "dxgtool";

std::vector<uint8_t> PictureSeed() {
  std::vector<TPictureItemDesc> items(3);
  const char* names[] = {"Player", "RocketBullet", "Tiles"};
  for (int i = 0; i < 3; ++i) {
    items[i].Name = names[i];
    items[i].Picture.Resize(6 + i, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6 + i; ++x) items[i].Picture.SetPixel(x, y, uint32_t(x * 0x1F0000 + y * 0x3300 + i));
    items[i].PatternWidth = 2;
    items[i].SkipHeight = i;
    items[i].Transparent = i != 1;
    items[i].TransparentColor = 0xFF00FF;
  }
  return WritePictureArchive(items);
}

std::vector<uint8_t> SoundSeed() {
  TWave w;
  w.Format = {1, 2, 22050, 88200, 4, 16, {}};
  w.Data.assign(64, 0x40);
  std::vector<TWaveItemDesc> items(2);
  items[0] = {"Shot", WriteWaveFile(w), false, 3};
  items[1] = {"Engine", WriteWaveFile(w), true, 0};
  return WriteWaveArchive(items);
}

// One seeded mutation: what archives meet in the wild (a flipped bit, a
// damaged length, a file cut short or grown) and what an attacker tries
// (huge lengths, control bytes in names).
std::vector<uint8_t> Mutate(std::vector<uint8_t> b, std::mt19937& rng) {
  auto at = [&](size_t n = 1) { return size_t(rng() % (b.size() > n ? b.size() - n : 1)); };
  switch (rng() % 7) {
    case 0: b[at()] ^= uint8_t(1u << (rng() % 8)); break;
    case 1: b[at()] = uint8_t(rng()); break;
    case 2: {  // a 32-bit length made huge or slightly off
      const size_t p = at(4);
      const uint32_t v = rng() % 2 ? 0x7FFFFFF0u + rng() % 16 : uint32_t(b[p] + int(rng() % 9) - 4);
      for (int i = 0; i < 4; ++i) b[p + i] = uint8_t(v >> (8 * i));
      break;
    }
    case 3: b.resize(at()); break;
    case 4: b.insert(b.begin() + long(at()), size_t(1 + rng() % 16), uint8_t(rng())); break;
    case 5: {  // a short string's length byte one off: the list may end early
      const size_t p = at();
      b[p] = uint8_t(b[p] + (rng() % 2 ? 1 : -1));
      break;
    }
    default: b[at()] = uint8_t(rng() % 2 ? 0 : 0x1B); break;  // NUL or ESC
  }
  return b;
}

bool HasControlBytes(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
  return false;
}

struct TTally {
  int Tried = 0, Refused = 0, Named = 0;
};

std::string RunTool(const fs::path& archive, int& code) {
  std::string out;
  FILE* p = popen(("'" + kTool.string() + "' list '" + archive.string() + "' 2>&1 >/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(ArchiveMutants, EveryRefusalNamesTheFileAndPrintsNoControlBytes) {
  const fs::path dir = fs::temp_directory_path() / ("selvira-mutants-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const bool tool = fs::exists(kTool);
  struct TSeed {
    const char* Ext;
    std::vector<uint8_t> Bytes;
    std::function<void(const fs::path&)> Load;
  };
  const TSeed seeds[] = {
      {".dxg", PictureSeed(), [](const fs::path& p) { LoadPictureArchive(p); }},
      {".dxw", SoundSeed(), [](const fs::path& p) { LoadWaveArchive(p); }},
  };
  std::mt19937 rng(19);
  TTally game, dxg;
  for (const TSeed& seed : seeds) {
    for (int i = 0; i < 200; ++i) {
      // A name with a control byte in it: the message must escape it.
      const fs::path file = dir / ("mutant\x01" + std::to_string(i) + seed.Ext);
      std::vector<uint8_t> bytes = Mutate(seed.Bytes, rng);
      if (rng() % 3 == 0) bytes = Mutate(std::move(bytes), rng);
      SaveBytes(file, bytes);
      const std::string escaped = dir.string() + "/mutant\\x01" + std::to_string(i) + seed.Ext;
      ++game.Tried;
      try {
        seed.Load(file);
      } catch (const std::exception& e) {
        ++game.Refused;
        const std::string what = e.what();
        const bool named = what.find(escaped) != std::string::npos;
        game.Named += named;
        EXPECT_TRUE(named) << "mutant " << i << seed.Ext << ": " << what;
        EXPECT_FALSE(HasControlBytes(what)) << what;
      }
      if (tool && i % 4 == 0) {
        ++dxg.Tried;
        int code = 0;
        const std::string out = RunTool(file, code);
        if (code != 0) {
          ++dxg.Refused;
          const bool named = out.find(escaped) != std::string::npos;
          dxg.Named += named;
          EXPECT_TRUE(named) << "dxgtool, mutant " << i << seed.Ext << ": " << out;
          EXPECT_FALSE(HasControlBytes(out)) << out;
        }
      }
    }
  }
  fs::remove_all(dir);
  std::printf("archive mutants: game %d tried, %d refused, %d of them naming the file; dxgtool %d tried, %d "
              "refused, %d naming the file\n",
              game.Tried, game.Refused, game.Named, dxg.Tried, dxg.Refused, dxg.Named);
  EXPECT_GT(game.Refused, game.Tried / 2);
}

}  // namespace
}  // namespace selvira
