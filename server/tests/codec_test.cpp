// The server's reading of the score message against the game's own encoder.
#include <gtest/gtest.h>

#include <random>

#include "online/ScoreMessage.h"
#include "online/Submit.h"

namespace selvira {
namespace {

// The code the game puts into its request, taken from the game's URL.
std::string GameCode(const std::string& name, int32_t score, const std::string& text) {
  // Only the text after 'inf=' is kept, so the host given has no effect on the result as long as
  // inf is the last query key.
  const std::string url = SubmitUrl("h", name, score, text);
  return url.substr(url.find("inf=") + 4);
}

TEST(ScoreCodec, ReadsBackWhatTheGameSends) {
  struct Case { std::string name; int32_t score; std::string text; };
  for (const Case& c : {
           Case{"", 5, ""},                             // the 37-byte message: three "0" of padding
           Case{"abc", 5, ""},                          // 40 bytes: no padding
           Case{"a|b=c", 1200, "x=y"},                  // markers' characters in names and text
           Case{"|score=1", -7, "|z=0"},                // a name that looks like the score field
           Case{"|add=|z=", 0, "|key=X|p=|add="},       // and like the other markers
           Case{"\xCF\xE8\xEB\xEE\xF2 \xB8\xA8", 2147483647, "_______"},  // Cyrillic, int32 max
           Case{"<script>", -2147483647 - 1, ""},       // int32 min
           Case{"123456789012", 1, std::string(200, 'w')},  // the longest name
       }) {
    const std::string code = GameCode(c.name, c.score, c.text);
    const TDecodeResult r = DecodeSubmission(code);
    // ASSERT ends the test at the first case that does not decode, since the field checks below
    // read through Submission.
    ASSERT_TRUE(r.Submission) << c.name << ": " << r.Error;
    EXPECT_EQ(r.Submission->Name, c.name);
    EXPECT_EQ(r.Submission->Score, c.score);
    EXPECT_EQ(r.Submission->OptionsText, c.text);
  }
  // 40 bytes are 320 bits, and at 5 bits a letter that makes 64 letters of code.
  EXPECT_EQ(GameCode("", 5, "").size(), 64u);  // 37 + 3 bytes, 320 bits
}

TEST(ScoreCodec, RandomNamesAndTextsRoundTrip) {
  // A fixed seed makes the 2000 cases the same on every run, so a failure can be reproduced.
  std::mt19937 rng(15);
  std::string typeable;
  // The name alphabet is every byte IsNameChar accepts except 0x98, which the refusal test below
  // expects DecodeSubmission to reject.
  for (int c = 0; c < 256; ++c)
    if (IsNameChar(char(c)) && c != 0x98) typeable.push_back(char(c));
  for (int i = 0; i < 2000; ++i) {
    std::string name, text;
    // rng() % (kNameMaxLength + 1) gives lengths from 0 up to and including the longest allowed
    // name.
    for (size_t n = rng() % (kNameMaxLength + 1); n > 0; --n) name.push_back(typeable[rng() % typeable.size()]);
    // Option texts are up to 39 bytes from 32 to 255, so they have no control characters but can
    // hold the '|' and '=' of the markers.
    for (size_t n = rng() % 40; n > 0; --n) text.push_back(char(32 + rng() % 224));
    // Converting a full 32-bit draw to int32_t yields negative as well as positive scores.
    const int32_t score = int32_t(rng());
    const TDecodeResult r = DecodeSubmission(GameCode(name, score, text));
    ASSERT_TRUE(r.Submission) << r.Error;
    ASSERT_EQ(r.Submission->Name, name);
    ASSERT_EQ(r.Submission->Score, score);
    ASSERT_EQ(r.Submission->OptionsText, text);
  }
}

// A message the game would never send, each with the reason it is refused.
TEST(ScoreCodec, RefusesWhatTheGameCannotSend) {
  // raw turns any message text straight into code without going through SubmitUrl, so fields the
  // game would never build can be sent.
  auto raw = [](const std::string& message) { return BitsToBase32(TextToBits(message)); };
  struct Case { const char* what; std::string code; };
  // The z= padding must fill the message to whole 5-byte groups with the fewest zeros: with an
  // empty name the fields take 37 bytes, so three zeros give 40; name=ab reaches 40 with one zero;
  // name=abc is already 40, so five zeros make 45 and are refused as too long.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"letter outside the alphabet (I)", "IAAAAAAA"},
      {"lower case", "nftgg3df"},
      {"stray bits (not 8 letters per 5 bytes)", "NFTGG3D"},
      {"not a message", raw("abcde")},
      {"type 1", raw("type=1|name=ab|score=5|key=X|p=|add=|z=0")},
      {"key Y", raw("type=0|name=ab|score=5|key=Y|p=|add=|z=0")},
      {"p not empty", raw("type=0|name=a|score=5|key=X|p=1|add=|z=0")},
      {"no z marker", raw("type=0|name=abcd|score=5|key=X|p=|add=")},
      {"no score marker", raw("type=0|name=abcdefg|key=X|p=|add=|z=0")},
      {"padding not zeros", raw("type=0|name=ab|score=5|key=X|p=|add=|z=1")},
      {"padding too long", raw("type=0|name=abc|score=5|key=X|p=|add=|z=00000")},
      {"name of 13", raw("type=0|name=1234567890123|score=5|key=X|p=|add=|z=00")},
      {"name with !", raw("type=0|name=a!|score=5|key=X|p=|add=|z=0")},
      {"name with a control", raw("type=0|name=a\t|score=5|key=X|p=|add=|z=0")},
      {"name with 0x98", raw("type=0|name=a\x98|score=5|key=X|p=|add=|z=0")},
      {"score above int32", raw("type=0|name=|score=2147483648|key=X|p=|add=|z=0000")},
      {"score below int32", raw("type=0|name=|score=-2147483649|key=X|p=|add=|z=000")},
      {"score leading zero", raw("type=0|name=a|score=05|key=X|p=|add=|z=0000")},
      {"score minus zero", raw("type=0|name=a|score=-0|key=X|p=|add=|z=0000")},
      {"score not a number", raw("type=0|name=a|score=1e3|key=X|p=|add=|z=000")},
      {"options with a line end", raw("type=0|name=a|score=5|key=X|p=|add=\n|z=0000")},
      {"too long", std::string(4096, 'A')},
  };
  // Each refusal must carry a reason that is not empty and fits on one line.
  for (const Case& c : cases) {
    const TDecodeResult r = DecodeSubmission(c.code);
    EXPECT_FALSE(r.Submission) << c.what;
    EXPECT_FALSE(r.Error.empty()) << c.what;
    EXPECT_EQ(r.Error.find('\n'), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace selvira
