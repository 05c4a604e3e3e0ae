/*
 * Turns manifest text into TManifestItem values, turns one item back into a manifest line, and
 * makes item names usable as file names. ParseManifest reads one item per non-blank line: it cuts
 * off everything after '#', reads the kind, the name and the file, then the KEY=VALUE options
 * allowed for that kind. Any error throws std::runtime_error prefixed with "file:line: ".
 * ManifestLine writes every option of the item's kind, even at its default value.
 */
#include <cstdio>
#include <sstream>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "DxgTool.h"

namespace selvira::dxgtool {

namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// Only a whole decimal string that fits int32 passes. For "12px" stol stops after two characters,
// so used (2) differs from the size (4) and the string is rejected. stol's own exceptions and the
// range check all end in the same Fail message.
int32_t ParseInt(const std::string& s, const std::string& file, int line) {
  try {
    size_t used = 0;
    const long v = std::stol(s, &used, 10);
    if (used != s.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument(s);
    return int32_t(v);
  } catch (const std::exception&) {
    Fail(file, line, "not a number: '" + s + "'");
  }
}

// Splits at the first 'x': "32x48" gives 32 and 48. "32x" fails because the empty right half is
// not a number.
void ParsePair(const std::string& v, int32_t& a, int32_t& b, const std::string& file, int line) {
  const size_t x = v.find('x');
  if (x == std::string::npos) Fail(file, line, "expected WxH: '" + v + "'");
  a = ParseInt(v.substr(0, x), file, line);
  b = ParseInt(v.substr(x + 1), file, line);
}

bool ParseBool(const std::string& v, const std::string& file, int line) {
  if (v == "1" || v == "true") return true;
  if (v == "0" || v == "false") return false;
  Fail(file, line, "expected 0 or 1: '" + v + "'");
}

}  // namespace

std::vector<TManifestItem> ParseManifest(const std::string& text, const std::string& fileName) {
  std::vector<TManifestItem> items;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    // Everything from '#' on is dropped, so a name or path cannot contain '#'.
    if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::string kind;
    // A line left empty by comment removal gives no item, but it still counts toward the line
    // numbers in error messages.
    if (!(words >> kind)) continue;
    TManifestItem item;
    if (kind == "picture") item.Kind = TManifestItem::TKind::Picture;
    else if (kind == "sound") item.Kind = TManifestItem::TKind::Sound;
    else Fail(fileName, line, "expected 'picture' or 'sound', not '" + kind + "'");
    std::string file;
    if (!(words >> item.Name >> file)) Fail(fileName, line, "expected NAME FILE");
    item.File = file;
    std::string opt;
    while (words >> opt) {
      const size_t eq = opt.find('=');
      if (eq == std::string::npos) Fail(fileName, line, "expected KEY=VALUE: '" + opt + "'");
      const std::string key = opt.substr(0, eq), v = opt.substr(eq + 1);
      // Options are checked against the kind, so "looped=1" on a picture line falls through to the
      // final branch and fails as unknown.
      const bool picture = item.Kind == TManifestItem::TKind::Picture;
      if (picture && key == "pattern") ParsePair(v, item.PatternWidth, item.PatternHeight, fileName, line);
      else if (picture && key == "skip") ParsePair(v, item.SkipWidth, item.SkipHeight, fileName, line);
      else if (picture && key == "transparent") item.Transparent = ParseBool(v, fileName, line);
      else if (picture && key == "sysmem") item.SystemMemory = ParseBool(v, fileName, line);
      else if (picture && key == "key") {
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(v.c_str(), &end, 16);
        // Exactly six characters, all used up as hex: "FF00FF" gives 0xFF00FF, while "F0F" fails
        // on its length.
        if (v.size() != 6 || *end) Fail(fileName, line, "expected key=RRGGBB: '" + v + "'");
        item.Key = uint32_t(rgb);
      } else if (!picture && key == "looped") item.Looped = ParseBool(v, fileName, line);
      else if (!picture && key == "max") item.MaxPlayingCount = ParseInt(v, fileName, line);
      else Fail(fileName, line, "unknown option '" + key + "'");
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string ManifestLine(const TManifestItem& item) {
  char buf[256];
  if (item.Kind == TManifestItem::TKind::Sound) {
    std::snprintf(buf, sizeof buf, " looped=%d max=%d", item.Looped ? 1 : 0, item.MaxPlayingCount);
    return "sound " + item.Name + " " + item.File.string() + buf;
  }
  // The key is printed as six hex digits, so 0xFF00FF becomes "key=FF00FF", the same form the
  // parser expects.
  std::snprintf(buf, sizeof buf, " pattern=%dx%d skip=%dx%d transparent=%d key=%06X sysmem=%d", item.PatternWidth,
                item.PatternHeight, item.SkipWidth, item.SkipHeight, item.Transparent ? 1 : 0, item.Key,
                item.SystemMemory ? 1 : 0);
  return "picture " + item.Name + " " + item.File.string() + buf;
}

std::string SafeFileName(const std::string& name) {
  std::string s;
  for (unsigned char c : name) s += (std::isalnum(c) || c == '_' || c == '-' || c == '.') ? char(c) : '_';
  // Empty names and names starting with '.' get a leading '_'. For example, "" becomes "_" and
  // ".." becomes "_..", so the result is never empty, hidden, "." or "..".
  if (s.empty() || s[0] == '.') s = "_" + s;
  return s;
}

}  // namespace selvira::dxgtool
