/*
 * Routes each request target to a submission, the world HTML page, the JSON list or the health
 * reply. Submissions are decoded, rate-limited per address and handed to the committer. Its
 * callback answers the client once the row is stored, and the service bumps generation_ whenever
 * the committer reports a stored batch. Pages are built through CachedPage, which reuses an entry
 * only while its generation matches and it is younger than CacheLifetime. Storage errors thrown on
 * these paths become a 503.
 */
#include "ScoreService.h"

#include <charconv>
#include <ctime>

#include "AddressHash.h"
#include "Pages.h"
#include "online/ScoreMessage.h"
#include "platform/Cp1251.h"

namespace scores {
namespace {

// When this many entries exist, the whole cache is emptied before the next one is added.
constexpr size_t kMaxCachedPages = 256;
constexpr int64_t kMaxApiLimit = 1000;

TReply Text(int status, std::string body) {
  // Each body ends in a newline.
  return {status, "text/plain; charset=utf-8", std::make_shared<const std::string>(std::move(body) + "\n")};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UrlDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += char(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A whole non-negative number no larger than `max`, or `fallback` when absent; -1 when malformed.
int64_t NumberParam(const std::multimap<std::string, std::string>& q, const char* key, int64_t fallback,
                    int64_t max) {
  auto it = q.find(key);
  if (it == q.end()) return fallback;
  int64_t v = -1;
  const std::string& s = it->second;
  // from_chars accepts no leading '+' or spaces. An empty value, trailing text ("12abc"), a
  // negative number, overflow or a value above max all give -1.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > max) return -1;
  return v;
}

bool Has(const std::multimap<std::string, std::string>& q, const char* key) { return q.count(key) > 0; }
std::string Value(const std::multimap<std::string, std::string>& q, const char* key) {
  auto it = q.find(key);
  // A missing key reads as empty, so a request without prg fails the program check.
  return it == q.end() ? std::string() : it->second;
}

}  // namespace

std::multimap<std::string, std::string> ParseQuery(std::string_view query) {
  std::multimap<std::string, std::string> out;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    const size_t eq = part.find('=');
    // Empty parts, as between "&&", are skipped. A part with no '=' becomes a key with an empty
    // value: "page=2&show" gives page=2 and show="".
    if (!part.empty())
      out.emplace(UrlDecode(part.substr(0, eq)),
                  eq == std::string_view::npos ? std::string() : UrlDecode(part.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

// committer_ is declared last, so every member its callback or thread uses is already constructed
// here.
TScoreService::TScoreService(IScoreStore& store, const TServiceOptions& options)
    : store_(store),
      options_(options),
      salt_(store.Salt()),
      limiter_(options.SubmissionsPerMinute, options.SubmissionBurst),
      committer_(store, options.DuplicateWindow, [this] { generation_.fetch_add(1); }) {}

TScoreService::~TScoreService() { Stop(); }

void TScoreService::Stop() { committer_.Stop(); }

void TScoreService::Handle(const std::string& target, const std::string& clientAddress, TRespond respond) {
  const size_t mark = target.find('?');
  const std::string path = target.substr(0, mark);
  const auto query = ParseQuery(mark == std::string::npos ? std::string_view() : std::string_view(target).substr(mark + 1));
  try {
    if (path == "/cgi/version.pl") {
      if (Value(query, "prg") != "Orvanta") return respond(Text(400, "unknown program"));
      if (Has(query, "hs")) {
        if (!Has(query, "inf")) return respond(Text(400, "missing inf"));
        return Submit(Value(query, "inf"), clientAddress, respond);
      }
      if (Has(query, "show")) {
        if (Value(query, "type") != "0") return respond(Text(400, "unknown table type"));
        // Pages run from 1 to 1000000; a missing page means 1, and -1 from NumberParam is rejected
        // by the same check.
        const int64_t page = NumberParam(query, "page", 1, 1000000);
        if (page < 1) return respond(Text(400, "bad page number"));
        const int64_t size = options_.PageSize;
        // The page size is fixed by the options, so the page number alone identifies the HTML
        // entry.
        return respond(CachedPage("html:" + std::to_string(page), [&] {
          TPageView view{store_.Top(size, (page - 1) * size), store_.Count(), page, size};
          return RenderWorldPage(view);
        }, "text/html; charset=utf-8"));
      }
      return respond(Text(400, "neither hs nor show"));
    }
    if (path == "/api/scores") {
      const int64_t limit = NumberParam(query, "limit", options_.PageSize, kMaxApiLimit);
      const int64_t offset = NumberParam(query, "offset", 0, 1000000000);
      if (limit < 0 || offset < 0) return respond(Text(400, "limit must be 0..1000 and offset 0 or more"));
      // The key holds both numbers, so each limit and offset pair is cached on its own.
      return respond(CachedPage("json:" + std::to_string(limit) + ":" + std::to_string(offset), [&] {
        return RenderScoresJson(store_.Top(limit, offset), store_.Count(), limit, offset);
      }, "application/json; charset=utf-8"));
    }
    if (path == "/healthz") return respond(Text(200, "ok"));
    return respond(Text(404, "not found"));
  } catch (const TStoreError&) {
    return respond(Text(503, "storage unavailable"));
  }
}

void TScoreService::Submit(const std::string& code, const std::string& clientAddress, TRespond& respond) {
  const selvira::TDecodeResult decoded = selvira::DecodeSubmission(code);
  // Decoding comes before the rate limit, so malformed codes use up no tokens.
  if (!decoded.Submission) return respond(Text(400, decoded.Error));
  if (!limiter_.Allow(clientAddress)) return respond(Text(429, "too many submissions, try again later"));
  const selvira::TSubmission& s = *decoded.Submission;
  TNewScore row{selvira::Cp1251ToUtf8(s.Name), s.Score, selvira::Cp1251ToUtf8(s.OptionsText),
                int64_t(std::time(nullptr)), HashAddress(salt_, clientAddress)};
  const std::string score = std::to_string(s.Score);
  // The key joins the sender's address and the raw code, so one code sent from two addresses gives
  // two different keys. respond is moved into the callback because the answer may come later, from
  // the committer.
  committer_.Submit(std::move(row), clientAddress + '\n' + code,
                    [respond = std::move(respond), score](TCommitOutcome outcome) {
                      switch (outcome) {
                        case TCommitOutcome::Stored: return respond(Text(200, "stored " + score));
                        case TCommitOutcome::Duplicate: return respond(Text(200, "already stored " + score));
                        case TCommitOutcome::Failed: return respond(Text(503, "storage unavailable"));
                      }
                    });
}

TReply TScoreService::CachedPage(const std::string& key, const std::function<std::string()>& render,
                                 const char* type) {
  const auto now = std::chrono::steady_clock::now();
  // The generation is read before rendering. If a batch is stored during the render, the new entry
  // keeps the old number and the next request renders again.
  const uint64_t generation = generation_.load();
  {
    std::lock_guard lock(cacheMutex_);
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.Generation == generation && now - it->second.Made < options_.CacheLifetime)
      return {200, type, it->second.Body};
  }
  // Rendering runs outside the lock, so slow database reads do not hold up cache hits. Two misses
  // on one key may both render, and the later one overwrites the entry.
  auto body = std::make_shared<const std::string>(render());
  std::lock_guard lock(cacheMutex_);
  if (cache_.size() >= kMaxCachedPages) cache_.clear();
  cache_[key] = {generation, now, body};
  return {200, type, body};
}

}  // namespace scores
