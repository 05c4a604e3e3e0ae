#pragma once
// Windows-1251 <-> UTF-8. The game keeps every string in Windows-1251; text
// becomes UTF-8 only where it meets a library (font rendering, typed input).
// Pure functions, no library behind them, so any layer may use them.
#include <cstdint>
#include <string>
#include <string_view>

namespace selvira {

// Unicode code point of one Windows-1251 byte (0x98, unassigned, gives U+FFFD).
char32_t Cp1251ToUnicode(uint8_t byte);
// The Windows-1251 byte of a code point; false when the code page has none.
bool UnicodeToCp1251(char32_t codePoint, uint8_t& byte);

std::string Cp1251ToUtf8(std::string_view cp1251);
// Converts UTF-8 text; false (out unspecified) on malformed UTF-8 or a character
// the code page lacks.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);
// For the program's own literals, written in UTF-8 source: "Пауза" -> cp1251 bytes.
// Characters outside the code page become '?'.
std::string Cp1251(std::string_view utf8);

}  // namespace selvira
