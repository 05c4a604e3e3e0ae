// Where the game finds its data, keeps its saves and reads its settings, for
// every way it can be started: a table of cases over a pretend file system.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "persist/Paths.h"

namespace selvira {
namespace {

// The layout the cases share: a build tree, a prefix under /opt, a user.
constexpr const char* kGame = "/src/build/game";
// A program in /opt/sel/bin finds its data here; NothingFoundNamesEveryPlace expects this folder
// in its error.
constexpr const char* kPrefixData = "/opt/sel/share/games/selvira";
constexpr const char* kHome = "/home/ann";

// One row per way of starting: the folders that hold Data/Res, the working directory, program
// path, data and save options and environment, then the expected data root, save folder, config
// folders and online.conf files in reading order, or words the error must contain.
struct TCase {
  const char* Name;
  std::vector<std::string> DataFolders;  // folders holding Data/Res
  std::string Cwd, Program, DataOption, SaveOption;
  // The three fields are the home folder and the data and config base folders;
  // InstalledWithXdgFolders shows the second giving the save folder and the third the config
  // folder.
  TUserEnvironment Env;
  // Expected; an empty Error means the search succeeds.
  std::string Root, SaveDir;
  std::vector<std::string> ConfigDirs, OnlineConfigs;
  std::vector<std::string> ErrorMentions;
};

// Only a home folder, so the cases expect saves under ~/.local/share and settings under ~/.config.
const TUserEnvironment kUser{kHome, "", ""};
const TUserEnvironment kXdgUser{kHome, "/xdg/data", "/xdg/config"};

// Data found in the working directory or beside the program keeps saves in its Data/Save and lists
// its folder as a config folder before the user's; installed data saves per user. A relative data
// option is taken from the working directory: "../games/sel" from /play gives /games/sel. With a
// save option and no environment, only the data's online.conf is read.
const TCase kCases[] = {
    {"WorkingDirectoryGameFolder", {"/play", kGame}, "/play", "/src/build/game/selvira", "", "", kUser,
     "/play", "/play/Data/Save", {"/play", "/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/play/Data/online.conf"}, {}},
    {"BesideTheProgram", {kGame}, "/src", "/src/build/game/selvira", "", "", kUser,
     kGame, "/src/build/game/Data/Save", {kGame, "/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/src/build/game/Data/online.conf"}, {}},
    {"InstalledPrefix", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "", kUser,
     kPrefixData, "/home/ann/.local/share/selvira", {"/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/opt/sel/share/games/selvira/Data/online.conf"}, {}},
    {"InstalledWithXdgFolders", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "", kXdgUser,
     kPrefixData, "/xdg/data/selvira", {"/xdg/config/selvira"},
     {"/xdg/config/selvira/online.conf", "/opt/sel/share/games/selvira/Data/online.conf"}, {}},
    {"RelativeXdgFoldersAreIgnored", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "",
     {kHome, "data", "cfg"}, kPrefixData, "/home/ann/.local/share/selvira", {"/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/opt/sel/share/games/selvira/Data/online.conf"}, {}},
    // Started from inside the installed data folder, even as its owner: no saves there.
    {"WorkingDirectoryIsTheInstalledFolder", {kPrefixData}, kPrefixData, "/opt/sel/bin/selvira", "", "", kUser,
     kPrefixData, "/home/ann/.local/share/selvira", {"/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/opt/sel/share/games/selvira/Data/online.conf"}, {}},
    {"DataOptionWinsAndSavesPerUser", {"/play", "/games/sel"}, "/play", "/src/build/game/selvira", "../games/sel",
     "", kUser, "/games/sel", "/home/ann/.local/share/selvira", {"/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/games/sel/Data/online.conf"}, {}},
    {"SaveDirOptionInAGameFolder", {"/play"}, "/play", "/src/build/game/selvira", "", "saves", kUser,
     "/play", "/play/saves", {"/play", "/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/play/Data/online.conf"}, {}},
    {"SaveDirOptionWhenInstalled", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "/mnt/usb/sel", {},
     kPrefixData, "/mnt/usb/sel", {}, {"/opt/sel/share/games/selvira/Data/online.conf"}, {}},
    // Without /proc the program's own path is unknown: the working directory still works.
    {"UnknownProgramPath", {"/play"}, "/play", "", "", "", kUser,
     "/play", "/play/Data/Save", {"/play", "/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/play/Data/online.conf"}, {}},
    // A prefix of ~/.local: the data and the saves stay apart.
    {"PrefixInTheHomeFolder", {"/home/ann/.local/share/games/selvira"}, "/home/ann", "/home/ann/.local/bin/selvira",
     "", "", kUser, "/home/ann/.local/share/games/selvira", "/home/ann/.local/share/selvira",
     {"/home/ann/.config/selvira"},
     {"/home/ann/.config/selvira/online.conf", "/home/ann/.local/share/games/selvira/Data/online.conf"}, {}},
    {"SavesInsideTheInstalledDataAreRefused", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "",
     {kHome, "/opt/sel/share/games", ""}, "", "", {}, {}, {"/opt/sel/share/games/selvira", "--save-dir"}},
    {"SaveDirOptionInsideTheInstalledData", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", kPrefixData + std::string("/Data/Save"),
     kUser, "", "", {}, {}, {"lies inside"}},
    {"NothingFoundNamesEveryPlace", {}, "/tmp", "/opt/sel/bin/selvira", "", "", kUser, "", "", {}, {},
     {"/tmp", "/opt/sel/bin", "/opt/sel/share/games/selvira", "--data"}},
    {"DataOptionWithoutData", {"/play"}, "/play", "/src/build/game/selvira", "/empty", "", kUser, "", "", {}, {},
     {"/empty", "--data"}},
    {"InstalledWithoutAnyHome", {kPrefixData}, "/tmp", "/opt/sel/bin/selvira", "", "", {}, "", "", {}, {},
     {"HOME", "--save-dir"}},
};

class GamePathsTable : public ::testing::TestWithParam<TCase> {};

TEST_P(GamePathsTable, FindsDataSavesAndSettings) {
  const TCase& c = GetParam();
  TPathQuery q;
  q.WorkingDir = c.Cwd;
  q.ProgramPath = c.Program;
  q.DataOption = c.DataOption;
  q.SaveDirOption = c.SaveOption;
  q.Environment = c.Env;
  const std::set<std::string> data(c.DataFolders.begin(), c.DataFolders.end());
  // A path exists only if it ends in "/Data/Res" and the part before is one of the case's
  // DataFolders, e.g. "/play/Data/Res" for a row listing "/play"; the length check makes a bare
  // "/Data/Res" absent.
  q.FolderExists = [&](const std::string& path) {
    const std::string suffix = "/Data/Res";
    return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           data.count(path.substr(0, path.size() - suffix.size())) > 0;
  };
  const TPathsFound r = FindGamePaths(q);
  // Error rows check only that each listed word appears in the message, not its whole text, and
  // stop there.
  if (!c.ErrorMentions.empty()) {
    EXPECT_FALSE(r.Found);
    for (const std::string& m : c.ErrorMentions) EXPECT_NE(r.Error.find(m), std::string::npos) << r.Error;
    return;
  }
  ASSERT_TRUE(r.Found) << r.Error;
  EXPECT_EQ(r.Paths.DataRoot, c.Root);
  EXPECT_EQ(r.Paths.SaveDir, c.SaveDir);
  EXPECT_EQ(r.Paths.ConfigDirs, c.ConfigDirs);
  EXPECT_EQ(r.Paths.OnlineConfigFiles, c.OnlineConfigs);
  // Data joins the root and a relative name, and OptionsFile is "options" inside the save folder.
  EXPECT_EQ(r.Paths.Data("Data/Res/Res1.dxg"), c.Root + "/Data/Res/Res1.dxg");
  EXPECT_EQ(r.Paths.OptionsFile(), c.SaveDir + "/options");
}

INSTANTIATE_TEST_SUITE_P(Cases, GamePathsTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without a search, the paths are today's, relative to the working directory.
TEST(GamePaths, DefaultIsTheWorkingDirectory) {
  // A default TGamePaths gives names relative to the working directory: data files as given, saves
  // in Data/Save and a single Data/online.conf.
  const TGamePaths p;
  EXPECT_EQ(p.Data("Data/Res/Res1.dxg"), "Data/Res/Res1.dxg");
  EXPECT_EQ(p.OptionsFile(), "Data/Save/options");
  EXPECT_EQ(p.HighScoreFile(), "Data/Save/hs");
  EXPECT_EQ(p.OnlineConfigFiles, std::vector<std::string>{"Data/online.conf"});
}

}  // namespace
}  // namespace selvira
