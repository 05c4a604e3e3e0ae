#include "online/Submit.h"

#include <exception>

#include "platform/Platform.h"

namespace selvira {

std::string TextToBits(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8);
  for (unsigned char b : text)
    for (int bit = 7; bit >= 0; --bit) bits.push_back(((b >> bit) & 1) ? '1' : '0');
  return bits;
}

std::string BitsToBase32(const std::string& bits) {
  std::string s(bits);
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

std::string SubmitUrl(const std::string& host, const std::string& name, int32_t score,
                      const std::string& optionsText) {
  if (host.empty()) return {};
  return "http://" + host + "/cgi/version.pl?hs&prg=Orvanta&inf=" +
         BitsToBase32(TextToBits(BuildSubmitMessage(name, score, optionsText)));
}

std::string WorldPageUrl(const std::string& host) {
  if (host.empty()) return {};
  return "http://" + host + "/cgi/version.pl?prg=Orvanta&show&type=0";
}

std::vector<std::string> SubmitHeaders() {
  return {"User-Agent: Mozilla/3.0 (compatible; Indy Library)", "Accept: text/html, */*",
          "Content-Type: text/html"};
}

int SubmitScore(IHttp& http, const std::string& host, const std::string& name, int32_t score,
                const std::string& optionsText) {
  std::string url = SubmitUrl(host, name, score, optionsText);
  if (url.empty()) return -1;
  THttpRequest request;
  request.Url = std::move(url);
  request.Headers = SubmitHeaders();
  try {
    return http.Get(request);
  } catch (const std::exception&) {
    return -1;  // the game carries on as if it had been sent
  }
}

}  // namespace selvira
