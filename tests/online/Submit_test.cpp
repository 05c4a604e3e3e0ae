/*
 * Checks how a score is packed for the online service: the message text becomes a string of '0'
 * and '1' characters, eight per byte, and BitsToBase32 turns each five bits into one letter of
 * kSubmitAlphabet. BuildSubmitMessage pads the message with '0' to a multiple of five bytes so its
 * bits split evenly, and SubmitUrl puts the letters after a fixed query on the given host.
 * SubmitScore is run against HeadlessHttp, which records each request and answers with the set
 * Status.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/Submit.h"
#include "platform/HeadlessHttp.h"

namespace selvira {
namespace {

// Reads the code back into bytes (the service's side), to see what was sent.
std::string DecodeBase32(const std::string& code) {
  // Each letter's index in the alphabet gives five bits, high bit first; bits left over short of a
  // whole byte are dropped. A letter outside the alphabet is reported as a failure.
  std::string bits;
  const std::string alphabet = kSubmitAlphabet;
  for (char c : code) {
    size_t v = alphabet.find(c);
    EXPECT_NE(v, std::string::npos) << c;
    for (int b = 4; b >= 0; --b) bits.push_back(((v >> b) & 1) ? '1' : '0');
  }
  std::string bytes;
  for (size_t i = 0; i + 8 <= bits.size(); i += 8) bytes.push_back(static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2)));
  return bytes;
}

TEST(Encoder, TextToBitsIsEightBitsPerByteHighBitFirst) {
  EXPECT_EQ(TextToBits(""), "");
  EXPECT_EQ(TextToBits("a"), "01100001");
  EXPECT_EQ(TextToBits(std::string("\x00\xff\xc8", 3)), "000000001111111111001000");
}

// Bits are padded in front with '0' to a multiple of five, so "111111" becomes "0000111111", read
// as 1 and 31, giving "B9".
TEST(Encoder, BitsToBase32) {
  struct Case { std::string bits, want; };
  for (const Case& c : {Case{TextToBits("abcde"), "NFTGG3DF"},
                        Case{"", ""},
                        Case{"00000", "A"},
                        Case{"11111", "9"},
                        Case{"1", "B"},            // padded in front to 00001
                        Case{"111111", "B9"},      // 0000111111
                        Case{"x0000", "S"},        // any non-"0" is a 1 bit: 16
                        Case{"0100001111", "JR"}}) {  // 8, 15
    EXPECT_EQ(BitsToBase32(c.bits), c.want) << c.bits;
  }
}

// The fields run type, name, score, key, p, add, then z padded with '0': empty name and text give
// 37 bytes and "000", while "abc" already reaches 40 and gets no padding.
TEST(Encoder, MessagePadding) {
  struct Case { std::string name; int32_t score; std::string text; size_t length; std::string tail; };
  for (const Case& c : {
           Case{"", 5, "", 40, "|z=000"},             // 37 bytes, three "0"
           Case{"abc", 5, "", 40, "|add=|z="},        // already 40: none
           Case{"ab", 5, "", 40, "|z=0"},             // 39
           Case{"Pilot", -2100, "_______", 55, "|z=00"},
       }) {
    std::string m = BuildSubmitMessage(c.name, c.score, c.text);
    EXPECT_EQ(m.size(), c.length) << m;
    EXPECT_EQ(m.substr(m.size() - c.tail.size()), c.tail) << m;
    EXPECT_EQ(BitsToBase32(TextToBits(m)).size(), c.length * 8 / 5);
  }
  EXPECT_EQ(BuildSubmitMessage("", 5, ""), "type=0|name=|score=5|key=X|p=|add=|z=000");
}

// The name goes in as raw bytes, so '|' and '=' in it come back unchanged after decoding; an empty
// host gives an empty URL.
TEST(Encoder, SubmitUrlCarriesNamesUnescaped) {
  const std::string name = "a|b=c\xC8";  // "|" and "=" are allowed in names; one Cyrillic byte
  std::string url = SubmitUrl("scores.example.org", name, 1200, "x=y");
  const std::string prefix = "http://scores.example.org/cgi/version.pl?hs&prg=Orvanta&inf=";
  ASSERT_EQ(url.substr(0, prefix.size()), prefix);
  std::string code = url.substr(prefix.size());
  EXPECT_EQ(code.find_first_not_of(kSubmitAlphabet), std::string::npos);
  EXPECT_EQ(DecodeBase32(code), "type=0|name=a|b=c\xC8|score=1200|key=X|p=|add=x=y|z=0");
  EXPECT_EQ(SubmitUrl("", name, 1, ""), "");
}

TEST(Encoder, WorldPageUrl) {
  EXPECT_EQ(WorldPageUrl("127.0.0.1:8080"), "http://127.0.0.1:8080/cgi/version.pl?prg=Orvanta&show&type=0");
  EXPECT_EQ(WorldPageUrl(""), "");
}

// Status -1 stands for a failed request: one request is still recorded, SubmitScore returns -1,
// and the test expects exactly three fixed headers and a total timeout above zero and at most ten
// seconds.
TEST(Submit, SendsOneGetWithHeadersAndSwallowsFailure) {
  HeadlessHttp http;
  http.Status = -1;
  EXPECT_EQ(SubmitScore(http, "h.example", "N", 10, "T"), -1);
  ASSERT_EQ(http.Requests.size(), 1u);
  EXPECT_EQ(http.Requests[0].Url, SubmitUrl("h.example", "N", 10, "T"));
  EXPECT_EQ(http.Requests[0].Headers,
            (std::vector<std::string>{"User-Agent: Mozilla/3.0 (compatible; Indy Library)",
                                      "Accept: text/html, */*", "Content-Type: text/html"}));
  EXPECT_GT(http.Requests[0].TotalTimeoutMs, 0);
  EXPECT_LE(http.Requests[0].TotalTimeoutMs, 10000);

  SubmitScore(http, "", "N", 10, "T");  // no service configured: nothing is sent
  EXPECT_EQ(http.Requests.size(), 1u);
}

}  // namespace
}  // namespace selvira
