#pragma once
// The score message the game sends to the world high-score service, and its
// inverse: one implementation used by the game (to send) and by the server
// (to read back). Pure C++, no platform library, so the server links it alone.
//
// The message is "type=0|name=N|score=S|key=X|p=|add=A|z=" padded with "0"
// to a multiple of five bytes, all text in Windows-1251. It travels as bits
// (eight per byte, high bit first) written five at a time in a 32-letter
// alphabet. Names and the options text may hold "|" and "=": they are not
// escaped, so reading a message goes by the fixed markers around them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selvira {

// The 32 letters of the code: the Latin capitals without I, O and Z, then 1..9.
inline constexpr const char* kSubmitAlphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789";

// What a typed name may hold: at most 12 characters, each a space or any code
// from '0' up (Cyrillic included); no controls and none of "!" to "/".
inline constexpr size_t kNameMaxLength = 12;
bool IsNameChar(char c);

// Each byte as eight "0"/"1" characters, most significant bit first.
std::string TextToBits(const std::string& text);
// Bits in groups of five from the left (the front padded with "0" to a
// multiple of five), each group one letter of the alphabet; any character
// other than "0" counts as a 1 bit.
std::string BitsToBase32(const std::string& bits);

// The padded message before encoding. Text is Windows-1251.
std::string BuildSubmitMessage(const std::string& name, int32_t score, const std::string& optionsText);
// BitsToBase32(TextToBits(BuildSubmitMessage(...))): the code the game sends.
std::string EncodeSubmission(const std::string& name, int32_t score, const std::string& optionsText);

// A message read back. Text stays Windows-1251.
struct TSubmission {
  std::string Name;
  int32_t Score = 0;
  std::string OptionsText;
};

// Either a submission or a one-line reason why the text is not one.
struct TDecodeResult {
  std::optional<TSubmission> Submission;
  std::string Error;
};

// The bytes behind a code: every letter from the alphabet, a whole number of
// bytes with no bits left over. nullopt with `error` set otherwise.
std::optional<std::string> DecodeBase32Text(std::string_view code, std::string& error);
// Splits and checks a decoded message: the fixed parts, a name the name entry
// could have typed, a decimal score in int32 range, the exact padding.
TDecodeResult ParseSubmitMessage(std::string_view message);
// DecodeBase32Text then ParseSubmitMessage.
TDecodeResult DecodeSubmission(std::string_view code);

}  // namespace selvira
