#pragma once
// Where the online high-score service lives: "Data/online.conf", lines of
// "key = value", "#" starting a comment line. The key "host" names the
// service's host with an optional ":port" ("scores.example.org",
// "127.0.0.1:8080"); the score submission and the world high-score page both
// use it. No file, no host or a malformed host: the service is off.
#include <string>
#include <vector>

namespace selvira {

inline constexpr const char* kOnlineConfigPath = "Data/online.conf";

struct TOnlineConfig {
  std::string Host;  // empty: no service
};

TOnlineConfig ReadOnlineConfig(const std::string& path = kOnlineConfigPath);
// The first of the files that exists is read, even when it names no host or
// is refused (not a regular file, over 64 KiB; one line on stderr says so):
// a user's own file turns the service off as well as on.
TOnlineConfig ReadFirstOnlineConfig(const std::vector<std::string>& paths);
// A host name or IPv4 address (letters, digits, "-", "."), optionally ":port" (1..65535).
bool IsValidServiceHost(const std::string& host);

}  // namespace selvira
