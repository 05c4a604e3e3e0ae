#pragma once
// Sending a finished game's result to the online high-score service, and the
// address of the service's world high-score page.
//
// The result travels as one HTTP GET whose query carries the whole message
// ("type=0|name=...|score=...|key=X|p=|add=...|z=" padded with "0" to a
// multiple of five bytes), turned into bits and written in a 32-letter
// alphabet. Names may hold "|" and "="; they travel unescaped inside the code.
#include <cstdint>
#include <string>
#include <vector>

namespace selvira {

class IHttp;

// The 32 letters of the code: the Latin capitals without I, O and Z, then 1..9.
inline constexpr const char* kSubmitAlphabet = "ABCDEFGHJKLMNPQRSTUVWXY123456789";

// Each byte as eight "0"/"1" characters, most significant bit first.
std::string TextToBits(const std::string& text);
// Bits in groups of five from the left (the front padded with "0" to a
// multiple of five), each group one letter of the alphabet; any character
// other than "0" counts as a 1 bit.
std::string BitsToBase32(const std::string& bits);

// The padded message before encoding. Text is Windows-1251.
std::string BuildSubmitMessage(const std::string& name, int32_t score, const std::string& optionsText);

// "http://<host>/cgi/version.pl?hs&prg=Orvanta&inf=<code>"; empty without a host.
std::string SubmitUrl(const std::string& host, const std::string& name, int32_t score,
                      const std::string& optionsText);
// "http://<host>/cgi/version.pl?prg=Orvanta&show&type=0"; empty without a host.
std::string WorldPageUrl(const std::string& host);

// The request headers the service expects.
std::vector<std::string> SubmitHeaders();

// Sends the result and waits (bounded) for the reply, which is discarded.
// Every failure is swallowed; without a host nothing is sent. Returns the
// HTTP status, or -1 when nothing usable came back (for tests and logs only).
int SubmitScore(IHttp& http, const std::string& host, const std::string& name, int32_t score,
                const std::string& optionsText);

}  // namespace selvira
