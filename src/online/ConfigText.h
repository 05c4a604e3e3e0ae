#pragma once
// Small text helpers for reading the plain-text settings and shortcut files.
#include <string>

namespace selvira {

// The text without leading and trailing spaces, tabs and line ends.
inline std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// ASCII letters in lower case; other bytes (cp1251 included) unchanged.
inline std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace selvira
