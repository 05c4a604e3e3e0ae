/*
 * Translates between SDL scancodes, key names and the game's virtual-key codes. Letters are
 * computed from SDL's contiguous A..Z scancode run. Every other key comes from kKeys, where a row
 * may list a second scancode so that left and right modifiers, or Return and keypad Enter, give
 * one code. VirtualKeyFromName expands a few short forms, asks SDL for the scancode of the name
 * and maps it through VirtualKeyOfScancode, so a name yields a code only when the letter range or
 * the table covers its key.
 */
#include "platform/KeyNames.h"

#include <cctype>
#include <string>
#include <utility>

#include "platform/Platform.h"
#include "platform/SdlKeys.h"

namespace selvira {

namespace {

// One virtual-key code with up to two scancodes that produce it; Second is kNone when only one key
// does.
struct TKeyRow {
  int VirtualKey;
  SDL_Scancode First, Second;
};

// Marks an empty Second slot, and is also what SDL returns for an unknown name, so a lookup must
// never count it as a match.
constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;

// Every key the game has a code for, besides the letters.
constexpr TKeyRow kKeys[] = {
    {vk::Digit(1), SDL_SCANCODE_1, kNone},         {vk::Digit(2), SDL_SCANCODE_2, kNone},
    {vk::Digit(3), SDL_SCANCODE_3, kNone},         {vk::Digit(4), SDL_SCANCODE_4, kNone},
    {vk::Digit(5), SDL_SCANCODE_5, kNone},         {vk::Digit(6), SDL_SCANCODE_6, kNone},
    {vk::Digit(7), SDL_SCANCODE_7, kNone},         {vk::Digit(8), SDL_SCANCODE_8, kNone},
    {vk::Digit(9), SDL_SCANCODE_9, kNone},         {vk::Digit0, SDL_SCANCODE_0, kNone},
    {vk::Up, SDL_SCANCODE_UP, kNone},              {vk::Down, SDL_SCANCODE_DOWN, kNone},
    {vk::Left, SDL_SCANCODE_LEFT, kNone},          {vk::Right, SDL_SCANCODE_RIGHT, kNone},
    {vk::Escape, SDL_SCANCODE_ESCAPE, kNone},      {vk::Space, SDL_SCANCODE_SPACE, kNone},
    {vk::Return, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {vk::Back, SDL_SCANCODE_BACKSPACE, kNone},     {vk::Tab, SDL_SCANCODE_TAB, kNone},
    {vk::Delete, SDL_SCANCODE_DELETE, kNone},      {vk::Pause, SDL_SCANCODE_PAUSE, kNone},
    {vk::Control, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {vk::Shift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {vk::Menu, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {vk::F1 + 0, SDL_SCANCODE_F1, kNone},          {vk::F1 + 1, SDL_SCANCODE_F2, kNone},
    {vk::F1 + 2, SDL_SCANCODE_F3, kNone},          {vk::F1 + 3, SDL_SCANCODE_F4, kNone},
    {vk::F1 + 4, SDL_SCANCODE_F5, kNone},          {vk::F1 + 5, SDL_SCANCODE_F6, kNone},
    {vk::F1 + 6, SDL_SCANCODE_F7, kNone},          {vk::F1 + 7, SDL_SCANCODE_F8, kNone},
    {vk::F1 + 8, SDL_SCANCODE_F9, kNone},          {vk::F1 + 9, SDL_SCANCODE_F10, kNone},
    {vk::F1 + 10, SDL_SCANCODE_F11, kNone},        {vk::F1 + 11, SDL_SCANCODE_F12, kNone},
    {0x14, SDL_SCANCODE_CAPSLOCK, kNone},          {0x21, SDL_SCANCODE_PAGEUP, kNone},
    {0x22, SDL_SCANCODE_PAGEDOWN, kNone},          {0x23, SDL_SCANCODE_END, kNone},
    {0x24, SDL_SCANCODE_HOME, kNone},              {0x2D, SDL_SCANCODE_INSERT, kNone},
    {0x60, SDL_SCANCODE_KP_0, kNone},              {0x61, SDL_SCANCODE_KP_1, kNone},
    {0x62, SDL_SCANCODE_KP_2, kNone},              {0x63, SDL_SCANCODE_KP_3, kNone},
    {0x64, SDL_SCANCODE_KP_4, kNone},              {0x65, SDL_SCANCODE_KP_5, kNone},
    {0x66, SDL_SCANCODE_KP_6, kNone},              {0x67, SDL_SCANCODE_KP_7, kNone},
    {0x68, SDL_SCANCODE_KP_8, kNone},              {0x69, SDL_SCANCODE_KP_9, kNone},
    {0x6A, SDL_SCANCODE_KP_MULTIPLY, kNone},       {0x6B, SDL_SCANCODE_KP_PLUS, kNone},
    {0x6D, SDL_SCANCODE_KP_MINUS, kNone},          {0x6E, SDL_SCANCODE_KP_PERIOD, kNone},
    {0x6F, SDL_SCANCODE_KP_DIVIDE, kNone},         {0xBA, SDL_SCANCODE_SEMICOLON, kNone},
    {0xBB, SDL_SCANCODE_EQUALS, kNone},            {0xBC, SDL_SCANCODE_COMMA, kNone},
    {0xBD, SDL_SCANCODE_MINUS, kNone},             {0xBE, SDL_SCANCODE_PERIOD, kNone},
    {0xBF, SDL_SCANCODE_SLASH, kNone},             {0xC0, SDL_SCANCODE_GRAVE, kNone},
    {0xDB, SDL_SCANCODE_LEFTBRACKET, kNone},       {0xDC, SDL_SCANCODE_BACKSLASH, kNone},
    {0xDD, SDL_SCANCODE_RIGHTBRACKET, kNone},      {0xDE, SDL_SCANCODE_APOSTROPHE, kNone},
};

}  // namespace

// Example: SDL_SCANCODE_C gives vk::LetterA + 2, the same as vk::Letter('C'); SDL_SCANCODE_LCTRL
// and SDL_SCANCODE_RCTRL both give vk::Control. Any scancode outside the letters and the table
// gives 0.
int VirtualKeyOfScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return vk::LetterA + (scancode - SDL_SCANCODE_A);
  // Without the kNone guard, an unknown scancode would equal the empty Second of the first
  // single-key row and return that row's code instead of 0.
  for (const TKeyRow& row : kKeys)
    if (scancode != kNone && (row.First == scancode || row.Second == scancode)) return row.VirtualKey;
  return 0;
}

// Returns the first row with this code; letters are not in kKeys, so a letter code, like any
// unlisted code, gives two kNone entries.
std::array<SDL_Scancode, 2> ScancodesOfVirtualKey(int virtualKey) {
  for (const TKeyRow& row : kKeys)
    if (row.VirtualKey == virtualKey) return {row.First, row.Second};
  return {kNone, kNone};
}

int VirtualKeyFromName(std::string_view name) {
  // A name with a NUL inside is no name.
  if (name.empty() || name.find('\0') != std::string_view::npos) return 0;
  std::string text(name);
  // Short forms people write for SDL's names.
  static constexpr std::pair<std::string_view, const char*> kShortForms[] = {
      {"ctrl", "Left Ctrl"}, {"shift", "Left Shift"}, {"alt", "Left Alt"}, {"enter", "Return"}, {"esc", "Escape"}};
  // The lowercase copy only recognises a short form, which then replaces the whole text; otherwise
  // the original spelling goes to SDL.
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Example: "ESC" lowers to "esc", is looked up as "Escape" and ends as vk::Escape.
  for (const auto& [shortForm, full] : kShortForms)
    if (lower == shortForm) text = full;
  // Letters come out as letter codes, which the keyboard reads in the current layout.
  return VirtualKeyOfScancode(SDL_GetScancodeFromName(text.c_str()));
}

}  // namespace selvira
