/*
 * Builds the service's submission address and world-page address from the configured host, and
 * sends a score as one HTTP GET through an IHttp.
 */
#include "online/Submit.h"

#include <exception>

#include "platform/Platform.h"

namespace selvira {

std::string SubmitUrl(const std::string& host, const std::string& name, int32_t score,
                      const std::string& optionsText) {
  if (host.empty()) return {};
  // The code holds only capitals and digits, so it goes into the query without escaping.
  return "http://" + host + "/cgi/version.pl?hs&prg=Orvanta&inf=" +
         EncodeSubmission(name, score, optionsText);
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
