// The checked file layer and every reader on it: only regular files of
// bounded size are read, opened without blocking, so a pipe, a device, a
// folder or a huge file in place of a data file is refused (saves: taken as
// missing) instead of hanging the game or filling the memory; refusals name
// the file with control bytes escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveWriter.h"
#include "online/Links.h"
#include "online/OnlineConfig.h"
#include "persist/SaveFiles.h"
#include "persist/Settings.h"
#include "platform/DataFile.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/selvira-datafile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  // What can stand in place of a data file.
  enum class TKind { Fifo, Folder, Device, Huge };
  void Place(TKind kind, const std::string& path, uint64_t hugeSize = 300ull << 20) const {
    fs::remove_all(path);
    fs::create_directories(fs::path(path).parent_path());
    switch (kind) {
      case TKind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
      case TKind::Folder: fs::create_directory(path); break;
      case TKind::Device: fs::create_symlink("/dev/zero", path); break;
      case TKind::Huge:  // sparse: no disk used
        std::ofstream(path, std::ios::binary).close();
        fs::resize_file(path, hugeSize);
        break;
    }
  }

  fs::path dir_;
};

TEST_F(DataFiles, OnlyBoundedRegularFilesAreRead) {
  struct TCase {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Reason;  // empty: read
    bool Missing = false;
  };
  const std::vector<TCase> cases = {
      {"a regular file", [](const std::string& p) { std::ofstream(p) << "host = a\n"; }, ""},
      {"exactly at the limit", [](const std::string& p) { std::ofstream(p) << std::string(1024, 'x'); }, ""},
      {"one byte over", [](const std::string& p) { std::ofstream(p) << std::string(1025, 'x'); }, "too large"},
      {"missing", [](const std::string&) {}, "No such file", true},
      {"a pipe", [&](const std::string& p) { Place(TKind::Fifo, p); }, "not a regular file"},
      {"a folder", [&](const std::string& p) { Place(TKind::Folder, p); }, "a folder"},
      {"a device", [&](const std::string& p) { Place(TKind::Device, p); }, "not a regular file"},
      {"huge and sparse", [&](const std::string& p) { Place(TKind::Huge, p); }, "too large"},
  };
  int i = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = P("f" + std::to_string(i++));
    c.Make(path);
    const auto start = std::chrono::steady_clock::now();
    const TDataFile f = ReadDataFile(path, 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    if (*c.Reason == 0) {
      EXPECT_TRUE(f) << f.Error;
      EXPECT_EQ(f.Bytes.size(), fs::file_size(path));
    } else {
      EXPECT_FALSE(f);
      EXPECT_NE(f.Error.find(c.Reason), std::string::npos) << f.Error;
      EXPECT_EQ(f.Missing, c.Missing);
      EXPECT_TRUE(f.Bytes.empty());
    }
  }
}

// Every reader of the game, each meeting every kind of non-file in its place:
// nothing hangs, nothing large is read, and the refusal is the reader's own
// (defaults, no service, no link, an archive error naming the file).
TEST_F(DataFiles, EveryReaderRefusesPipesDevicesFoldersAndHugeFiles) {
  struct TReader {
    const char* Name;
    std::string File;
    std::function<void(const std::string&)> ReadAndCheck;
  };
  const std::string save = P("Save"), options = save + "/options", hs = save + "/hs";
  const std::vector<TReader> readers = {
      {"the table", hs,
       [&](const std::string&) {
         TSavedState s;
         s.LoadAll(options, hs);
         EXPECT_EQ(s.HighScores[0], (THighScoreEntry{"Rida", 3000}));
       }},
      {"the options", options,
       [&](const std::string&) {
         TSavedState s;
         s.LoadAll(options, hs);
         EXPECT_EQ(s.OptionsText, "_______");
       }},
      {"online.conf", P("online.conf"),
       [](const std::string& f) { EXPECT_EQ(ReadFirstOnlineConfig({f}).Host, ""); }},
      {"a .url shortcut", P("moregames.url"), [](const std::string& f) { EXPECT_EQ(ReadInternetShortcutUrl(f), ""); }},
      {"selvira.conf", P("conf/selvira.conf"),
       [&](const std::string& f) {
         const TSettingsRead r = LoadSettings({fs::path(f).parent_path().string()}, nullptr);
         ASSERT_EQ(r.Messages.size(), 1u);
         EXPECT_NE(r.Messages[0].find(f), std::string::npos) << r.Messages[0];
       }},
      {"a picture archive", P("Res/Res1.dxg"),
       [](const std::string& f) {
         try {
           LoadPictureArchive(f);
           ADD_FAILURE() << "loaded";
         } catch (const EArchiveError& e) {
           EXPECT_NE(std::string(e.what()).find(f), std::string::npos) << e.what();
         }
       }},
      {"a sound archive", P("Res/Sounds.dxw"),
       [](const std::string& f) { EXPECT_THROW(LoadWaveArchive(f), EFOpenError); }},
  };
  int checked = 0;
  for (const TReader& r : readers) {
    for (TKind kind : {TKind::Fifo, TKind::Folder, TKind::Device, TKind::Huge}) {
      SCOPED_TRACE(std::string(r.Name) + ", kind " + std::to_string(int(kind)));
      // 8 GiB for the archives (nothing of it may be read), 300 MB elsewhere.
      Place(kind, r.File, fs::path(r.File).extension() == ".dxg" ? 8ull << 30 : 300ull << 20);
      const auto start = std::chrono::steady_clock::now();
      r.ReadAndCheck(r.File);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
      fs::remove_all(r.File);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 28);
}

TEST_F(DataFiles, AnArchiveIsCheckedAgainstItsDeclaredSizeBeforeItIsRead) {
  // A valid header declaring a 2 GiB stream in a small file: refused with the
  // file named, without allocating the declared size.
  std::vector<uint8_t> head = {0xFF, 10, 0, 'A', 0, 0x30, 0x10, 0x00, 0x00, 0x00, 0x80};
  head.resize(200, 0);
  const std::string file = P("cut.dxg");
  SaveBytes(file, head);
  try {
    ReadArchiveFile(file);
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.File(), file);
    EXPECT_NE(std::string(e.what()).find("shorter than its header declares"), std::string::npos) << e.what();
  }
}

TEST_F(DataFiles, OverlongSavedTextsAreCutAfterTheChecksumHasBeenChecked) {
  const std::string options = P("options"), hs = P("hs");
  TSavedState stored;
  stored.InsertResult(std::string(3000, 'N'), 99999);  // by hand: far wider than the screen
  stored.OptionsText = std::string(60000, 'o');
  ASSERT_TRUE(stored.SaveAll(options, hs));

  TSavedState loaded;
  loaded.LoadAll(options, hs);
  EXPECT_EQ(loaded.HighScores[0], (THighScoreEntry{std::string(kEnteredTextMaxLength, 'N'), 99999}));
  EXPECT_EQ(loaded.OptionsText, std::string(kEnteredTextMaxLength, 'o'));
  // Saved again, the cut table is a matching pair of its own.
  ASSERT_TRUE(loaded.SaveAll(options, hs));
  TSavedState again;
  again.LoadAll(options, hs);
  EXPECT_EQ(again.HighScores[0].Name, std::string(kEnteredTextMaxLength, 'N'));

  // Hand-edited (a score changed): the checksum still resets the table.
  ASSERT_TRUE(stored.SaveAll(options, hs));
  TSavedState edit = stored;
  edit.HighScores[0].Score = 99998;
  std::ofstream(hs, std::ios::binary) << edit.HighScoreFileText();
  TSavedState edited;
  edited.LoadAll(options, hs);
  EXPECT_EQ(edited.HighScores[0], (THighScoreEntry{"Rida", 3000}));
}

TEST(EscapeForMessage, ControlBytesAreEscapedLettersKept) {
  const struct {
    std::string In, Out;
  } cases[] = {
      {"Player", "Player"},
      {std::string("Pro\0perty", 9), "Pro\\x00perty"},
      {"\x1b[2Jgone", "\\x1B[2Jgone"},
      {"tab\there\n", "tab\\x09here\\x0A"},
      {"\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0", "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0"},  // UTF-8 Cyrillic
      {"\xC2\x9B" "1m", "\\xC2\\x9B1m"},                                       // C1 control CSI
      {"\xE8\xE3\xF0\xE0", "\\xE8\\xE3\\xF0\\xE0"},                             // Windows-1251 bytes
      {"\x7F", "\\x7F"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForMessage(c.In), c.Out);
}

}  // namespace
}  // namespace selvira
