#include "Options.h"

#include <charconv>
#include <stdexcept>

namespace scores {
namespace {

double Number(const std::string& option, const std::string& text, double min, double max) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    throw std::invalid_argument(option + " wants a number from " + std::to_string(int64_t(min)) + " to " +
                                std::to_string(int64_t(max)) + ", not '" + text + "'");
  return v;
}

// "ADDR:PORT", "[v6]:PORT" or ":PORT" (all addresses).
void ParseListen(const std::string& text, TOptions& o) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) throw std::invalid_argument("--listen wants ADDR:PORT, not '" + text + "'");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  o.ListenHost = host.empty() ? "0.0.0.0" : host;
  o.ListenPort = uint16_t(Number("--listen", text.substr(colon + 1), 0, 65535));
}

}  // namespace

std::string UsageText() {
  return R"(Usage: selvira-scores [OPTION]...
The world high-score server of Selvira: receives the game's results and serves
the world table.

  --listen ADDR:PORT        where to listen (default 127.0.0.1:8080; [::]:8080 for IPv6)
  --db DATABASE             sqlite:PATH (default sqlite:selvira-scores.db) or
                            postgresql://USER:PASSWORD@HOST:PORT/DATABASE
  --threads N               request threads (default: one per processor, at least 2)
  --max-connections N       connections at a time (default 1024)
  --rate-limit N            submissions a minute from one address (default 10; 0: no limit)
  --rate-burst N            submissions in a burst from one address (default 5)
  --duplicate-window SEC    the same submission from one address within this
                            many seconds is stored once (default 60)
  --read-timeout SEC        time for a whole request head to arrive (default 10)
  --write-timeout SEC       time for a client to take a reply (default 10)
  --page-size N             rows on one world page (default 100)
  --cache-ms MS             longest a page is served from the cache (default 2000)
  --no-access-log           do not write the access log to standard output
  --help                    show this text

Endpoints:
  GET /cgi/version.pl?hs&prg=Orvanta&inf=CODE      the game's submission
  GET /cgi/version.pl?prg=Orvanta&show&type=0[&page=N]  the world page (HTML)
  GET /api/scores?limit=N&offset=M                 the world table as JSON
  GET /healthz                                     "ok"
SIGTERM or SIGINT: stop accepting, answer the requests in flight, close the database.
)";
}

TOptions ParseOptions(const std::vector<std::string>& args) {
  TOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") o.Help = true;
    else if (a == "--listen") ParseListen(value(), o);
    else if (a == "--db") o.Database = value();
    else if (a == "--threads") o.Threads = unsigned(Number(a, value(), 1, 256));
    else if (a == "--max-connections") o.Http.MaxConnections = size_t(Number(a, value(), 1, 1000000));
    else if (a == "--rate-limit") o.Service.SubmissionsPerMinute = Number(a, value(), 0, 1e9);
    else if (a == "--rate-burst") o.Service.SubmissionBurst = Number(a, value(), 1, 1e9);
    else if (a == "--duplicate-window")
      o.Service.DuplicateWindow = std::chrono::milliseconds(int64_t(Number(a, value(), 0, 86400) * 1000));
    else if (a == "--read-timeout")
      o.Http.ReadTimeout = std::chrono::milliseconds(int64_t(Number(a, value(), 0.1, 3600) * 1000));
    else if (a == "--write-timeout")
      o.Http.WriteTimeout = std::chrono::milliseconds(int64_t(Number(a, value(), 0.1, 3600) * 1000));
    else if (a == "--page-size") o.Service.PageSize = int64_t(Number(a, value(), 1, 1000));
    else if (a == "--cache-ms") o.Service.CacheLifetime = std::chrono::milliseconds(int64_t(Number(a, value(), 0, 3600000)));
    else if (a == "--no-access-log") o.AccessLog = false;
    else throw std::invalid_argument("unknown option '" + a + "' (see --help)");
  }
  return o;
}

}  // namespace scores
