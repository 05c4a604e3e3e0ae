// The program's options, as a table of command lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace selvira {
namespace {

using TAction = TCommandLine::TAction;

// One row of the table: Args go to ParseCommandLine as given, without a program name; FullScreen
// is std::nullopt when the row sets no display mode; Data and SaveDir are the expected folders;
// ErrorMentions is a piece of text the error must contain.
struct TCase {
  std::vector<std::string> Args;
  TAction Action;
  std::optional<bool> FullScreen;
  std::string Data, SaveDir, ErrorMentions;
};

// Rows show that a later display option overrides an earlier one, that "--data /d" and "--data=/d"
// parse alike, that "--save-dir=" with nothing after it counts as missing, and that --version wins
// over a display option given before it.
const TCase kCases[] = {
    {{}, TAction::Play, std::nullopt, "", "", ""},
    {{"--fullscreen"}, TAction::Play, true, "", "", ""},
    {{"--windowed"}, TAction::Play, false, "", "", ""},
    {{"--fullscreen", "--windowed"}, TAction::Play, false, "", "", ""},
    {{"--data", "/d", "--save-dir", "s"}, TAction::Play, std::nullopt, "/d", "s", ""},
    {{"--data=/d", "--save-dir=/s", "--windowed"}, TAction::Play, false, "/d", "/s", ""},
    {{"--help"}, TAction::Help, std::nullopt, "", "", ""},
    {{"-h"}, TAction::Help, std::nullopt, "", "", ""},
    {{"--windowed", "--version"}, TAction::Version, std::nullopt, "", "", ""},
    {{"--bogus"}, TAction::UsageError, std::nullopt, "", "", "--bogus"},
    {{"game.sav"}, TAction::UsageError, std::nullopt, "", "", "game.sav"},
    {{"--fullscreen=1"}, TAction::UsageError, std::nullopt, "", "", "--fullscreen=1"},
    {{"--data"}, TAction::UsageError, std::nullopt, "", "", "--data needs a folder"},
    {{"--save-dir="}, TAction::UsageError, std::nullopt, "", "", "--save-dir needs a folder"},
    // A usage error wins over a later --help: the line as a whole is wrong.
    {{"--bogus", "--help"}, TAction::UsageError, std::nullopt, "", "", "--bogus"},
};

// The joined line, with a trailing space after each argument, only labels failures; usage-error
// rows check just the error text, Help and Version rows just the action, and Play rows also the
// mode and both folders.
TEST(CommandLine, ParsesEachLine) {
  for (const TCase& c : kCases) {
    std::string line;
    for (const std::string& a : c.Args) line += a + " ";
    SCOPED_TRACE(line);
    const TCommandLine r = ParseCommandLine(c.Args);
    EXPECT_EQ(r.Action, c.Action);
    if (c.Action == TAction::UsageError) {
      EXPECT_NE(r.Error.find(c.ErrorMentions), std::string::npos) << r.Error;
      continue;
    }
    if (c.Action != TAction::Play) continue;
    EXPECT_EQ(r.FullScreen, c.FullScreen);
    EXPECT_EQ(r.DataDir, c.Data);
    EXPECT_EQ(r.SaveDir, c.SaveDir);
  }
}

// Each check is a substring search of the text built for the name "selvira".
TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = UsageText("selvira");
  for (const char* option : {"--help", "--version", "--fullscreen", "--windowed", "--data", "--save-dir"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // and the settings file with its keys
  for (const char* key : {"selvira.conf", "music_volume", "effects_volume", "scale", "vsync", "fire", "escape",
                          "gamecontrollerdb.txt"})
    EXPECT_NE(usage.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace selvira
