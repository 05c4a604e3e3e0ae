/*
 * Reads the online service host from a small "key = value" file and keeps only a host that
 * IsValidServiceHost accepts. ReadOnlineConfig parses one path. ReadFirstOnlineConfig stops at the
 * first path that is not missing, so a file that is present but refused, or that names no host,
 * still decides the result.
 */
#include "online/OnlineConfig.h"

#include <cstdio>
#include <sstream>

#include "online/ConfigText.h"
#include "platform/DataFile.h"

namespace selvira {

bool IsValidServiceHost(const std::string& host) {
  if (host.empty() || host.size() > 253 + 6) return false;
  size_t colon = host.find(':');
  std::string name = host.substr(0, colon);
  // Everything before the first colon is the name, so ":80" fails here with an empty name.
  if (name.empty() || name.front() == '-' || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  if (colon == std::string::npos) return true;
  std::string port = host.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  long v = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= 65535;
}

namespace {

// A file that is there but refused (not a regular file, too large) turns the
// service off like a file naming no host, and says why.
TOnlineConfig ParseOnlineConfig(const TDataFile& file, const std::string& path) {
  TOnlineConfig config;
  if (!file) {
    if (!file.Missing)
      std::fprintf(stderr, "selvira: %s: %s; the online service is off\n", EscapeForMessage(path).c_str(),
                   file.Error.c_str());
    return config;
  }
  std::istringstream in(file.Text());
  std::string line;
  int lines = 0;
  // At most 1000 lines are read. Each "host" line overwrites the last, so a later malformed host
  // turns off an earlier good one.
  while (in && lines++ < 1000 && std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    if (Lower(Trim(t.substr(0, eq))) != "host") continue;
    std::string value = Trim(t.substr(eq + 1));
    config.Host = IsValidServiceHost(value) ? value : std::string();
  }
  return config;
}

}  // namespace

TOnlineConfig ReadOnlineConfig(const std::string& path) {
  return ParseOnlineConfig(ReadDataFile(path, kMaxConfigFileBytes), path);
}

TOnlineConfig ReadFirstOnlineConfig(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const TDataFile file = ReadDataFile(path, kMaxConfigFileBytes);
    if (!file.Missing) return ParseOnlineConfig(file, path);
  }
  return {};
}

}  // namespace selvira
