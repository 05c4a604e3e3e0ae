#pragma once
// selvira.conf: what a player may set besides the options screen. Plain
// "key = value" lines; "#" at the start of a line or after a space starts a
// comment. Everything left out keeps
// the game's usual behaviour; a value that cannot be used is reported and the
// usual one kept; an unknown key is reported once and ignored. The options
// file is a separate matter and is never touched by these settings.
//
//   music_volume = 0..100        effects_volume = 0..100
//   scale = fit | integer        vsync = on | off
//   up, down, left, right, fire, pause, yes, no, escape = KEY[, KEY[, KEY]]
//
// Keys are SDL's key names ("Up", "Space", "Left Ctrl", "Keypad 8", "W"),
// at most three per action; binding an action replaces its usual keys.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace selvira {

// The actions keys can be bound to, in the order the usage text lists them.
enum class TAction : uint8_t { Up, Down, Left, Right, Fire, Pause, Yes, No, Escape };
constexpr int kActionCount = 9;
constexpr int kMaxKeysPerAction = 3;
std::string_view ActionName(TAction action);  // "up", "fire", ...

struct TSettings {
  int MusicVolume = 100;    // percent
  int EffectsVolume = 100;  // percent
  bool IntegerScale = false;  // full screen: whole multiples of 800 x 600 instead of fitting
  bool VSync = true;
  // Virtual-key codes per action; empty keeps the action's usual keys.
  std::array<std::vector<int>, kActionCount> Keys;
  const std::vector<int>& KeysOf(TAction a) const { return Keys[size_t(a)]; }
};

struct TSettingsRead {
  TSettings Settings;
  std::string File;                   // the file read; empty when none was found
  std::vector<std::string> Messages;  // one line each, "FILE:LINE: what and what is used instead"
};

// A key name to a virtual-key code, 0 when unknown (the platform's KeyNames).
using TKeyNameLookup = std::function<int(std::string_view)>;

TSettingsRead ParseSettings(std::string_view text, const std::string& fileName, const TKeyNameLookup& keyByName);

// Reads "selvira.conf" from the first of the folders that holds one (the
// game paths' settings folders); none found means the usual settings. A file
// that cannot be read is reported.
TSettingsRead LoadSettings(const std::vector<std::string>& folders, const TKeyNameLookup& keyByName);

// The settings file's place and keys, for the program's --help.
extern const char kSettingsUsage[];

}  // namespace selvira
