/*
 * Turns selvira.conf text into a TSettings, line by line, with each problem reported through
 * TReporter as "file:line: text". LoadSettings picks the first folder that holds the file, reads
 * it under a size cap and hands the text to ParseSettings. ParseSettings strips the byte-order
 * mark, comments and blanks, checks the key against the known names and notes repeats. It then
 * calls Apply, which converts the value or falls back to the default-built TSettings. Key names
 * are turned into codes only through the caller's lookup.
 */
#include "persist/Settings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "platform/DataFile.h"

namespace selvira {

namespace {

// The order must match TAction, since ActionName and Apply index this table with the enum's value
// and Keys[a] lines up with it.
constexpr std::string_view kActionNames[kActionCount] = {"up",    "down", "left", "right", "fire",
                                                          "pause", "yes",  "no",   "escape"};

// An all-whitespace string gives an empty view; otherwise the view runs from the first to the last
// non-blank character, e.g. "  fit \r" gives "fit", which also drops the CR of CR LF files.
std::string_view TrimView(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Only ASCII A..Z are lowered and other bytes pass through, so comparisons ignore case without
// depending on a locale.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// Collects messages with the file and line in front.
struct TReporter {
  // Both members are references, so a reporter must not outlive the file name and message list it
  // was built over.
  const std::string& File;
  std::vector<std::string>& Messages;
  // ParseSettings advances this before handling each line, so messages carry the 1-based number of
  // the line being read.
  int Line = 0;
  void operator()(const std::string& text) const {
    Messages.push_back(EscapeForMessage(File + ":" + std::to_string(Line) + ": " + text));
  }
};

// from_chars must consume the whole value and give 0..100, so "50%" or "101" fail; out is written
// only on success.
bool ReadPercent(std::string_view value, int& out) {
  int v = -1;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc() || end != value.data() + value.size() || v < 0 || v > 100) return false;
  out = v;
  return true;
}

// The value is compared after lowering, so "ON" matches "on"; on no match out is left unchanged.
bool ReadChoice(std::string_view value, std::string_view whenTrue, std::string_view whenFalse, bool& out) {
  const std::string v = LowerAscii(value);
  if (v == whenTrue || v == whenFalse) {
    out = v == whenTrue;
    return true;
  }
  return false;
}

// "Up, W" -> codes; unknown names and names past the third are reported and left out.
std::vector<int> ReadKeys(std::string_view value, std::string_view action, const TKeyNameLookup& keyByName,
                          const TReporter& report) {
  std::vector<int> keys;
  size_t start = 0;
  // The <= lets an empty piece after a trailing comma be visited and skipped; with no comma left,
  // start jumps to size+1 and ends the loop, e.g. "Up, W," gives "Up", "W", "".
  while (start <= value.size()) {
    const size_t comma = value.find(',', start);
    const std::string_view name = TrimView(value.substr(start, comma == std::string_view::npos ? value.npos : comma - start));
    start = comma == std::string_view::npos ? value.size() + 1 : comma + 1;
    if (name.empty()) continue;
    // Without a lookup every name counts as unknown.
    const int code = keyByName ? keyByName(name) : 0;
    if (code == 0) {
      report("unknown key '" + std::string(name) + "' for " + std::string(action) + " (left out)");
    } else if (keys.size() == kMaxKeysPerAction) {
      report("at most " + std::to_string(kMaxKeysPerAction) + " keys for " + std::string(action) + "; '" +
             std::string(name) + "' left out");
    } else {
      keys.push_back(code);
    }
  }
  return keys;
}

// One "key = value" line, already known to be a setting of that name.
void Apply(TSettings& s, const std::string& key, std::string_view value, const TKeyNameLookup& keyByName,
           const TReporter& report) {
  // The default-built TSettings supplies the fallbacks, so the defaults live only in the struct's
  // initializers.
  const TSettings usual;
  const auto bad = [&](const std::string& expected, const std::string& kept) {
    report(key + ": '" + std::string(value) + "' is not " + expected + "; using " + kept);
  };
  if (key == "music_volume" || key == "effects_volume") {
    const bool music = key == "music_volume";
    int& target = music ? s.MusicVolume : s.EffectsVolume;
    // A failed read leaves an earlier line's value in target, hence the explicit reset to the
    // default.
    if (!ReadPercent(value, target)) {
      target = music ? usual.MusicVolume : usual.EffectsVolume;
      bad("a whole number from 0 to 100", std::to_string(target));
    }
  } else if (key == "scale") {
    if (!ReadChoice(value, "integer", "fit", s.IntegerScale)) {
      s.IntegerScale = usual.IntegerScale;
      bad("fit or integer", "fit");
    }
  } else if (key == "vsync") {
    if (!ReadChoice(value, "on", "off", s.VSync)) {
      s.VSync = usual.VSync;
      bad("on or off", "on");
    }
  } else {
    for (int a = 0; a < kActionCount; ++a)
      if (key == kActionNames[a]) {
        // A later line replaces an earlier binding; an empty result leaves the vector empty, which
        // keeps the usual keys.
        s.Keys[size_t(a)] = ReadKeys(value, key, keyByName, report);
        if (s.Keys[size_t(a)].empty()) report(key + ": no key the game knows; the usual keys stay");
      }
  }
}

bool IsSettingName(const std::string& key) {
  if (key == "music_volume" || key == "effects_volume" || key == "scale" || key == "vsync") return true;
  for (std::string_view a : kActionNames)
    if (key == a) return true;
  return false;
}

}  // namespace

// The action must be one of the nine enum values; the table is indexed directly.
std::string_view ActionName(TAction action) { return kActionNames[size_t(action)]; }

TSettingsRead ParseSettings(std::string_view text, const std::string& fileName, const TKeyNameLookup& keyByName) {
  TSettingsRead read;
  read.File = fileName;
  TReporter report{read.File, read.Messages};
  // Holds the line that last set each key, so a third setting reports the second one's line.
  std::map<std::string, int> seenOnLine;
  std::set<std::string> unknownReported;
  // Editors on some systems put a byte-order mark in front of UTF-8 text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    // A last line without a newline still counts; start moves to the end and the loop stops.
    start = end == std::string_view::npos ? text.size() : end + 1;
    ++report.Line;
    // A comment fills a line or ends one after a space.
    for (size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1))
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        // A '#' inside a word, as in "a#b", does not start a comment.
        line = line.substr(0, hash);
        break;
      }
    line = TrimView(line);
    if (line.empty()) continue;
    // Only the first '=' splits, so a value may itself contain '='.
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      report("'" + std::string(line) + "' is not a 'key = value' line (ignored)");
      continue;
    }
    const std::string key = LowerAscii(TrimView(line.substr(0, eq)));
    const std::string_view value = TrimView(line.substr(eq + 1));
    if (!IsSettingName(key)) {
      // insert reports true only the first time, so each unknown key is reported once however
      // often it appears.
      if (unknownReported.insert(key).second) report("unknown setting '" + key + "' (ignored)");
      continue;
    }
    // A first sighting records its line; a repeat reports the recorded line, then records the new
    // one.
    if (const auto [it, first] = seenOnLine.try_emplace(key, report.Line); !first) {
      report(key + " is set again (first on line " + std::to_string(it->second) + "); the later value is used");
      it->second = report.Line;
    }
    Apply(read.Settings, key, value, keyByName, report);
  }
  return read;
}

TSettingsRead LoadSettings(const std::vector<std::string>& folders, const TKeyNameLookup& keyByName) {
  namespace fs = std::filesystem;
  for (const std::string& folder : folders) {
    const fs::path file = fs::path(folder) / "selvira.conf";
    std::error_code ec;
    // An error while checking counts as absence, so the next folder is tried.
    if (!fs::exists(file, ec)) continue;
    TSettingsRead read;
    read.File = file.string();
    const TDataFile data = ReadDataFile(read.File, kMaxConfigFileBytes);
    // A file that exists but cannot be read ends the search: later folders are not tried, and the
    // defaults come with File set.
    if (!data) {
      read.Messages.push_back(EscapeForMessage(read.File) + ": cannot be read as a settings file (" + data.Error +
                              "; a regular file of at most " + std::to_string(kMaxConfigFileBytes / 1024) +
                              " KiB); the usual settings are used");
      return read;
    }
    return ParseSettings(data.Text(), read.File, keyByName);
  }
  // No folder held the file: default settings, empty File, no messages.
  return {};
}

// The defaults in parentheses must agree with TSettings' initializers.
const char kSettingsUsage[] =
    "Settings: selvira.conf, read from the game folder when it holds one beside Data/,\n"
    "otherwise from $XDG_CONFIG_HOME/selvira/ (~/.config/selvira/). One 'key = value' per line;\n"
    "'#' starts a comment:\n"
    "  music_volume = 0..100      loudness of the music (100)\n"
    "  effects_volume = 0..100    loudness of the sound effects (100)\n"
    "  scale = fit|integer        full screen: fill the screen (fit) or whole multiples of\n"
    "                             800x600, pixel for pixel (integer)\n"
    "  vsync = on|off             wait for the vertical blank when presenting (on)\n"
    "  up, down, left, right, fire, pause, yes, no, escape = KEY[, KEY[, KEY]]\n"
    "                             SDL key names, e.g. 'fire = Left Ctrl, F' (usual: arrows,\n"
    "                             Space and Ctrl, P, Y, N, Escape)\n"
    "Gamepad layouts: SDL's own, SDL_GAMECONTROLLERCONFIG, and a gamecontrollerdb.txt in either\n"
    "of the folders above (the game folder's first).\n";

}  // namespace selvira
