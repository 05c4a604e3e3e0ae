/*
 * Converts between Windows-1251 bytes and Unicode, and builds on that to convert whole strings
 * between Windows-1251 and UTF-8. Single bytes map by arithmetic for ASCII and for the 64 letters
 * from 0xC0, and through kHigh for 0x80..0xBF; the reverse map searches that same table.
 * AppendUtf8 encodes UTF-8. NextCodePoint decodes one sequence at a time and serves both the
 * strict converter and the lenient Cp1251.
 */
#include "platform/Cp1251.h"

namespace selvira {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr char32_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Writes at most three bytes, which covers every code point Cp1251ToUnicode yields; for example,
// U+0415 becomes 0xD0 0x95.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. False when malformed.
bool NextCodePoint(std::string_view text, size_t& i, char32_t& c) {
  // The caller keeps i below text.size(); on failure i stays where it was.
  const auto b0 = uint8_t(text[i]);
  int extra = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    c = b0 & 0x1F, extra = 1;
  } else if ((b0 & 0xF0) == 0xE0) {
    c = b0 & 0x0F, extra = 2;
  } else if ((b0 & 0xF8) == 0xF0) {
    c = b0 & 0x07, extra = 3;
  } else {
    return false;
  }
  if (i + size_t(extra) >= text.size() && extra > 0) return false;  // truncated sequence
  for (int k = 1; k <= extra; ++k) {
    const auto b = uint8_t(text[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are malformed.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  // Example: the overlong pair C0 80 decodes to 0, which is below kMin[1] = 0x80, so it is
  // refused.
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += size_t(extra) + 1;
  return true;
}

}  // namespace

char32_t Cp1251ToUnicode(uint8_t byte) {
  if (byte < 0x80) return byte;
  // The letters run in code-point order: byte 0xC5 gives 0x0410 + 5 = U+0415.
  if (byte >= 0xC0) return char32_t(0x0410 + (byte - 0xC0));
  return kHigh[byte - 0x80];
}

bool UnicodeToCp1251(char32_t c, uint8_t& byte) {
  if (c < 0x80) {
    byte = uint8_t(c);
    return true;
  }
  if (c >= 0x0410 && c <= 0x044F) {
    byte = uint8_t(0xC0 + (c - 0x0410));
    return true;
  }
  // The replacement character stands in the table for the unassigned byte, so it must not map back
  // to that byte.
  if (c == 0xFFFD) return false;
  for (int k = 0; k < 64; ++k) {
    if (kHigh[k] == c) {
      byte = uint8_t(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  // Two bytes per input cover Cyrillic letters; characters above U+07FF take three and grow the
  // string further.
  out.reserve(cp1251.size() * 2);
  for (char ch : cp1251) AppendUtf8(out, Cp1251ToUnicode(uint8_t(ch)));
  return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    uint8_t byte = 0;
    // Stops at the first bad sequence or unmappable character, leaving out holding only the bytes
    // converted so far.
    if (!NextCodePoint(utf8, i, c) || !UnicodeToCp1251(c, byte)) return false;
    out += char(byte);
  }
  return true;
}

std::string Cp1251(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    uint8_t byte = '?';
    // A malformed sequence does not advance i, so it is skipped one byte at a time, and each byte
    // gives one '?'.
    if (!NextCodePoint(utf8, i, c)) {
      ++i;
    } else if (!UnicodeToCp1251(c, byte)) {
      byte = '?';
    }
    out += char(byte);
  }
  return out;
}

}  // namespace selvira
