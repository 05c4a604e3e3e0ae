#pragma once
// The server's command line.
#include <string>
#include <vector>

#include "HttpServer.h"
#include "ScoreService.h"

namespace scores {

struct TOptions {
  std::string ListenHost = "127.0.0.1";
  uint16_t ListenPort = 8080;
  std::string Database = "sqlite:selvira-scores.db";
  unsigned Threads = 0;  // 0: one per processor, at least two
  bool AccessLog = true;
  TServiceOptions Service;
  THttpOptions Http;
  bool Help = false;
};

// Throws std::invalid_argument with a message naming the bad option.
TOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace scores
