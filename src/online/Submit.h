#pragma once
// Sending a finished game's result to the online high-score service, and the
// address of the service's world high-score page.
//
// The result travels as one HTTP GET whose query carries the whole message,
// encoded as online/ScoreMessage.h describes.
#include <cstdint>
#include <string>
#include <vector>

#include "online/ScoreMessage.h"

namespace selvira {

class IHttp;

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
