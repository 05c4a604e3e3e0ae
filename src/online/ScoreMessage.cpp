/*
 * Turns a name, score and options text into the code letters the game sends, and turns code
 * letters back into those three fields with strict checks. Encoding runs BuildSubmitMessage, then
 * TextToBits, then BitsToBase32. Decoding runs DecodeBase32Text, then ParseSubmitMessage, which
 * finds the fixed markers and uses FindMiddle to split the unescaped name from the score. Every
 * decoding failure returns no submission and a one-line reason.
 */
#include "online/ScoreMessage.h"

#include <charconv>
#include <limits>

namespace selvira {
namespace {

constexpr std::string_view kHead = "type=0|name=";
constexpr std::string_view kScoreMarker = "|score=";
constexpr std::string_view kAfterScore = "|key=X|p=|add=";
constexpr std::string_view kTail = "|z=";
// Longer than any message a game sends (name 12 bytes, options text a line).
constexpr size_t kMaxCodeLength = 2048;

int AlphabetIndex(char c) {
  const std::string_view alphabet = kSubmitAlphabet;
  const size_t i = alphabet.find(c);
  return i == std::string_view::npos ? -1 : int(i);
}

// The decimal the game writes: an optional "-", no leading zeros, no "-0".
bool ParseGameDecimal(std::string_view text, int32_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  // Ten digits at most keep the int64 far from overflow. "-2147483648" passes the range check
  // below, and "2147483648" fails it.
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  // Leading zeros and "-0" are refused, so only the text std::to_string writes is accepted; "007"
  // fails.
  if (digits.size() > 1 && digits.front() == '0') return false;
  if (negative && digits == "0") return false;
  int64_t v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  value = int32_t(v);
  return true;
}

// Where "|score=<decimal>|key=X|p=|add=" starts, searching from `from`. A
// name is too short (12 bytes) to hold the whole 22-byte run, so the first
// place it matches is the real one even when the name holds "|score=".
size_t FindMiddle(std::string_view m, size_t from, int32_t& score, size_t& optionsStart,
                  bool& badScore) {
  for (size_t at = m.find(kScoreMarker, from); at != std::string_view::npos;
       at = m.find(kScoreMarker, at + 1)) {
    const size_t digits = at + kScoreMarker.size();
    size_t end = digits;
    while (end < m.size() && (m[end] == '-' || (m[end] >= '0' && m[end] <= '9'))) ++end;
    // A marker whose digits are not followed by the exact fixed run is skipped. One whose digits
    // fail ParseGameDecimal sets badScore, so the caller can say why it failed.
    if (m.substr(end, kAfterScore.size()) != kAfterScore) continue;
    if (!ParseGameDecimal(m.substr(digits, end - digits), score)) {
      badScore = true;
      continue;
    }
    optionsStart = end + kAfterScore.size();
    return at;
  }
  return std::string_view::npos;
}

TDecodeResult Fail(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

bool IsNameChar(char c) {
  const auto code = uint8_t(c);
  // Bytes from 128 up pass as well, because the char is compared as unsigned.
  return code == 32 || code >= 48;
}

std::string TextToBits(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8);
  for (unsigned char b : text)
    for (int bit = 7; bit >= 0; --bit) bits.push_back(((b >> bit) & 1) ? '1' : '0');
  return bits;
}

std::string BitsToBase32(const std::string& bits) {
  std::string s(bits);
  // Example: "101" becomes "00101", which is value 5, the letter 'F'.
  if (s.size() % 5 != 0) s.insert(0, 5 - s.size() % 5, '0');
  std::string out;
  out.reserve(s.size() / 5);
  for (size_t i = 0; i < s.size(); i += 5) {
    int v = 0;
    for (size_t k = 0; k < 5; ++k) v = (v << 1) | (s[i + k] != '0' ? 1 : 0);
    out.push_back(kSubmitAlphabet[v]);
  }
  return out;
}

std::string BuildSubmitMessage(const std::string& name, int32_t score, const std::string& optionsText) {
  std::string m = "type=0|name=" + name + "|score=" + std::to_string(score) + "|key=X|p=|add=" +
                  optionsText + "|z=";
  while (m.size() % 5 != 0) m.push_back('0');
  return m;
}

std::string EncodeSubmission(const std::string& name, int32_t score, const std::string& optionsText) {
  return BitsToBase32(TextToBits(BuildSubmitMessage(name, score, optionsText)));
}

std::optional<std::string> DecodeBase32Text(std::string_view code, std::string& error) {
  if (code.empty()) {
    error = "empty message";
    return std::nullopt;
  }
  if (code.size() > kMaxCodeLength) {
    error = "message too long";
    return std::nullopt;
  }
  // Eight letters carry exactly five bytes; anything else leaves stray bits.
  if (code.size() % 8 != 0) {
    error = "message length is not a whole number of bytes";
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(code.size() * 5 / 8);
  uint32_t acc = 0;
  int held = 0;
  for (char c : code) {
    const int v = AlphabetIndex(c);
    if (v < 0) {
      error = "character outside the code alphabet";
      return std::nullopt;
    }
    // held is below 8 between letters, so only the low 12 bits of acc matter. Older bits shifted
    // out of the unsigned value are never read.
    acc = (acc << 5) | uint32_t(v);
    held += 5;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(char((acc >> held) & 0xFF));
    }
  }
  return bytes;
}

TDecodeResult ParseSubmitMessage(std::string_view m) {
  if (m.substr(0, kHead.size()) != kHead) return Fail("message does not start with type=0|name=");
  if (m.size() % 5 != 0) return Fail("message length is not a multiple of five");

  // The tail: the last "|z=" followed only by the "0" padding.
  const size_t tail = m.rfind(kTail);
  // rfind takes the last "|z=", so the options text may itself hold "|z=".
  if (tail == std::string_view::npos || tail < kHead.size()) return Fail("missing |z= marker");
  const std::string_view padding = m.substr(tail + kTail.size());
  if (padding.find_first_not_of('0') != std::string_view::npos) return Fail("padding holds more than 0");
  // The padding must be exactly what BuildSubmitMessage adds. When "|z=" ends at 37 bytes, (5 - 37
  // % 5) % 5 = 3 zeros; when it ends at 40, there are none.
  if (padding.size() != (5 - (tail + kTail.size()) % 5) % 5) return Fail("wrong padding length");

  TSubmission s;
  size_t optionsStart = 0;
  bool badScore = false;
  // Searching only before the tail keeps the options text from running into the padding.
  const size_t middle = FindMiddle(m.substr(0, tail), kHead.size(), s.Score, optionsStart, badScore);
  if (middle == std::string_view::npos)
    return Fail(badScore ? "score is not a decimal number in the int32 range"
                         : "missing |score=...|key=X|p=|add= fields");

  // The name is everything between the head and the first valid middle run.
  s.Name = std::string(m.substr(kHead.size(), middle - kHead.size()));
  if (s.Name.size() > kNameMaxLength) return Fail("name longer than 12 characters");
  for (char c : s.Name)
    if (!IsNameChar(c) || uint8_t(c) == 0x98) return Fail("name holds a character the game cannot type");

  s.OptionsText = std::string(m.substr(optionsStart, tail - optionsStart));
  for (char c : s.OptionsText)
    if (uint8_t(c) < 32) return Fail("options text holds a control character");
  return {std::move(s), {}};
}

TDecodeResult DecodeSubmission(std::string_view code) {
  std::string error;
  const std::optional<std::string> bytes = DecodeBase32Text(code, error);
  if (!bytes) return Fail(error);
  return ParseSubmitMessage(*bytes);
}

}  // namespace selvira
