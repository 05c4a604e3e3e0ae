// The save pair under faults: every mutating step of a save (and of the
// start-up's roll-forward) is made to fail once, to fail from then on, or to
// be the last thing the process does (a kill, with a half-written file when it
// is a write). The next start must show the old table or the new one in full,
// never the default one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persist/SaveFiles.h"

namespace selvira {
namespace {

namespace fs = std::filesystem;

struct TKilled {};  // the process "dies" here

enum class TFault { None, FailOnce, FailFromThenOn, Kill };

// Real files, with one fault at the n-th mutating step (reads pass through).
class TFaultyFiles final : public IFileOps {
 public:
  TFaultyFiles(TFault fault, int at) : Fault_(fault), At_(at) {}
  int Steps() const { return Steps_; }
  bool Injected() const { return Injected_; }

  std::string MakeFolder(const std::string& dir) override {
    return Step([&] { return RealFiles().MakeFolder(dir); });
  }
  std::string WriteSynced(const std::string& path, const std::string& bytes) override {
    return Step([&] { return RealFiles().WriteSynced(path, bytes); },
                [&] { std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2); });
  }
  std::string Rename(const std::string& from, const std::string& to) override {
    return Step([&] { return RealFiles().Rename(from, to); });
  }
  std::string Remove(const std::string& path) override {
    return Step([&] { return RealFiles().Remove(path); });
  }
  std::string SyncFolder(const std::string& dir) override {
    return Step([&] { return RealFiles().SyncFolder(dir); });
  }
  std::string Read(const std::string& path, uint64_t maxBytes, std::string& bytes, bool& missing) override {
    return RealFiles().Read(path, maxBytes, bytes, missing);
  }

 private:
  template <class Op, class Torn = void (*)()>
  std::string Step(Op op, Torn torn = [] {}) {
    const int n = ++Steps_;
    const bool hit = Fault_ == TFault::FailFromThenOn ? n >= At_ : n == At_;
    if (Fault_ == TFault::None || !hit) return op();
    Injected_ = true;
    if (Fault_ == TFault::Kill) {
      torn();
      throw TKilled{};
    }
    return "Input/output error (injected)";
  }

  TFault Fault_;
  int At_;
  int Steps_ = 0;
  bool Injected_ = false;
};

class SavePairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/selvira-savepair-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    options_ = (dir_ / "Save" / "options").string();
    hs_ = (dir_ / "Save" / "hs").string();
    Old.InsertResult("Old", 5000);
    Old.OptionsText = "old";
    New = Old;
    New.InsertResult("New", 9000);
    New.OptionsText = "new";
    New.MusicOn = false;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void StartWithOldPair() {
    fs::remove_all(dir_ / "Save");
    ASSERT_TRUE(Old.SaveAll(options_, hs_));
  }
  // What the next start shows, with the files as the start finds them.
  TSavedState NextStart(IFileOps& files = RealFiles()) {
    TSavedState s;
    s.LoadAll(options_, hs_, files);
    return s;
  }
  static bool SameSave(const TSavedState& a, const TSavedState& b) {
    // The shown entries (the insertion slot is never saved).
    return std::equal(a.HighScores.begin(), a.HighScores.begin() + TSavedState::kShown, b.HighScores.begin()) &&
           a.OptionsText == b.OptionsText && a.MusicOn == b.MusicOn;
  }
  std::vector<std::string> SaveFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "Save")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::string options_, hs_;
  TSavedState Old, New;
};

TEST_F(SavePairTest, EveryFaultAtEveryStepLeavesTheOldOrTheNewTable) {
  StartWithOldPair();
  TFaultyFiles counter(TFault::None, 0);
  ASSERT_TRUE(New.SaveAll(options_, hs_, counter));
  const int steps = counter.Steps();
  ASSERT_GE(steps, 8);  // folder, two files, journal, renames, syncs, removals

  int injected = 0, keptOld = 0, keptNew = 0;
  for (TFault fault : {TFault::FailOnce, TFault::FailFromThenOn, TFault::Kill}) {
    for (int at = 1; at <= steps; ++at) {
      SCOPED_TRACE("fault " + std::to_string(int(fault)) + " at step " + std::to_string(at));
      StartWithOldPair();
      TFaultyFiles files(fault, at);
      TSaveResult result;
      bool killed = false;
      try {
        result = New.SaveAll(options_, hs_, files);
      } catch (const TKilled&) {
        killed = true;
      }
      if (!files.Injected()) continue;
      ++injected;
      if (!killed && !result.Ok) {
        // Reported: the file and the reason.
        EXPECT_FALSE(result.File.empty());
        EXPECT_NE(result.Message().find("injected"), std::string::npos) << result.Message();
        EXPECT_NE(result.Message().find(result.File), std::string::npos);
      }
      const TSavedState next = NextStart();
      const bool isOld = SameSave(next, Old), isNew = SameSave(next, New);
      EXPECT_TRUE(isOld || isNew) << "first entry: " << next.HighScores[0].Name;
      if (!killed && result.Ok) {
        EXPECT_TRUE(isNew);
      }
      keptOld += isOld;
      keptNew += isNew;
      // The start has tidied up: the pair and nothing else.
      EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"hs", "options"}));
    }
  }
  EXPECT_EQ(injected, 3 * steps);
  std::printf("save pair: %d faults injected over %d steps; %d tables kept (%d old, %d new), %d lost\n", injected,
              steps, keptOld + keptNew, keptOld, keptNew, injected - keptOld - keptNew);
}

TEST_F(SavePairTest, AKilledRollForwardIsCompletedByTheStartAfter) {
  // A save cut off after its commit point, then every step of the next
  // start's roll-forward cut off in turn.
  StartWithOldPair();
  TFaultyFiles counter(TFault::None, 0);
  ASSERT_TRUE(New.SaveAll(options_, hs_, counter));
  int tried = 0;
  for (int saveStep = 1; saveStep <= counter.Steps(); ++saveStep) {
    for (int startStep = 1; startStep <= 6; ++startStep) {
      SCOPED_TRACE("save cut at " + std::to_string(saveStep) + ", start cut at " + std::to_string(startStep));
      StartWithOldPair();
      TFaultyFiles save(TFault::Kill, saveStep);
      try {
        (void)New.SaveAll(options_, hs_, save);
      } catch (const TKilled&) {
      }
      TFaultyFiles start(TFault::Kill, startStep);
      try {
        const TSavedState shown = NextStart(start);
        EXPECT_TRUE(SameSave(shown, Old) || SameSave(shown, New));
      } catch (const TKilled&) {
        ++tried;
      }
      const TSavedState next = NextStart();
      EXPECT_TRUE(SameSave(next, Old) || SameSave(next, New)) << next.HighScores[0].Name;
    }
  }
  EXPECT_GT(tried, 0);
}

TEST_F(SavePairTest, ARollForwardThatCannotRenameStillShowsTheSavedTable) {
  StartWithOldPair();
  // Committed, then the first rename after the journal's failed.
  TFaultyFiles counter(TFault::None, 0);
  ASSERT_TRUE(New.SaveAll(options_, hs_, counter));
  StartWithOldPair();
  bool cut = false;
  for (int at = 1; at <= counter.Steps() && !cut; ++at) {
    StartWithOldPair();
    TFaultyFiles files(TFault::FailFromThenOn, at);
    const TSaveResult r = New.SaveAll(options_, hs_, files);
    cut = !r.Ok && fs::exists(JournalPathFor(options_)) && fs::exists(NewPathFor(options_));
  }
  ASSERT_TRUE(cut) << "no step leaves a committed, unapplied save";
  // This start cannot rename either: it reads the pair where the journal says.
  TFaultyFiles readOnly(TFault::FailFromThenOn, 1);
  TSavedState shown;
  const std::string note = shown.LoadAll(options_, hs_, readOnly);
  EXPECT_TRUE(SameSave(shown, New));
  EXPECT_NE(note.find(options_), std::string::npos) << note;
  // A save in that state refuses rather than writing over the pending files.
  const TSaveResult again = Old.SaveAll(options_, hs_, readOnly);
  EXPECT_FALSE(again.Ok);
  EXPECT_TRUE(SameSave(NextStart(), New));
}

TEST_F(SavePairTest, JournalsThatDoNotDescribeACommittedSaveAreRolledBack) {
  struct TCase {
    const char* Name;
    std::string Journal;  // with %O / %H for the two targets' sizes; "" for none
  };
  const std::string o = std::to_string(New.OptionsFileText().size());
  const std::string h = std::to_string(New.HighScoreFileText().size());
  const std::vector<TCase> cases = {
      {"no journal", ""},
      {"cut before its end line", "selvira save journal\n" + o + " " + options_ + "\n" + h + " " + hs_ + "\n"},
      {"cut inside its last line", "selvira save journal\n" + o + " " + options_ + "\n" + h + " " + hs_ + "\nen"},
      {"wrong sizes", "selvira save journal\n1 " + options_ + "\n" + h + " " + hs_ + "\nend\n"},
      {"other files", "selvira save journal\n" + o + " /elsewhere/options\n" + h + " " + hs_ + "\nend\n"},
      {"garbage", std::string("\x01\x02\xFF", 3)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    StartWithOldPair();
    std::ofstream(NewPathFor(options_), std::ios::binary) << New.OptionsFileText();
    std::ofstream(NewPathFor(hs_), std::ios::binary) << New.HighScoreFileText();
    if (!c.Journal.empty()) std::ofstream(JournalPathFor(options_), std::ios::binary) << c.Journal;
    EXPECT_TRUE(SameSave(NextStart(), Old));
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"hs", "options"}));
  }
}

TEST_F(SavePairTest, SaveFailuresNameTheFileAndTheReason) {
  struct TCase {
    const char* Name;
    std::function<void()> Break;
    std::string File;  // expected at the start of the message
  };
  const std::vector<TCase> cases = {
      {"the save folder is a file", [&] { fs::remove_all(dir_ / "Save"); std::ofstream(dir_ / "Save") << "x"; },
       (dir_ / "Save").string()},
      {"a folder stands where a new file goes", [&] { fs::create_directories(NewPathFor(hs_) + "/x"); },
       NewPathFor(hs_)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(dir_ / "Save");
    if (fs::exists(dir_ / "Save")) fs::remove(dir_ / "Save");
    ASSERT_TRUE(Old.SaveAll(options_, hs_));
    c.Break();
    const TSaveResult r = New.SaveAll(options_, hs_);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Message().rfind(c.File + ": ", 0), 0u) << r.Message();
    EXPECT_GT(r.Message().size(), c.File.size() + 2);
    if (fs::is_directory(dir_ / "Save")) {
      fs::remove_all(NewPathFor(hs_));
      EXPECT_TRUE(SameSave(NextStart(), Old));
    }
    fs::remove_all(dir_ / "Save");
  }
  // A read-only folder (not for root, who may write anyway).
  if (geteuid() != 0) {
    ASSERT_TRUE(Old.SaveAll(options_, hs_));
    fs::permissions(dir_ / "Save", fs::perms::owner_write, fs::perm_options::remove);
    const TSaveResult r = New.SaveAll(options_, hs_);
    fs::permissions(dir_ / "Save", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Message().find("Permission denied"), std::string::npos) << r.Message();
    EXPECT_TRUE(SameSave(NextStart(), Old));
  }
}

}  // namespace
}  // namespace selvira
