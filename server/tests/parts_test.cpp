// The server's parts on their own: page and JSON escaping, the rate limit,
// the address hash, the query reader and the group committer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "AddressHash.h"
#include "Committer.h"
#include "Options.h"
#include "Pages.h"
#include "RateLimiter.h"
#include "ScoreService.h"

namespace scores {
namespace {

TEST(Pages, StoredTextIsEscapedWhereverItGoes) {
  // One row whose name is full of HTML special characters goes through both the page and the JSON
  // renderer.
  TPageView view{{{1, "<script>alert('x')</script>&\"", 10, 0}}, 1, 1, 100};
  const std::string html = RenderWorldPage(view);
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  // In the page all five specials become entities, the apostrophe as &#39;.
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;"), std::string::npos);
  const std::string json = RenderScoresJson(view.Rows, 1, 100, 0);
  EXPECT_NE(json.find(R"("name":"\u003cscript\u003ealert('x')\u003c/script\u003e\u0026\"")"), std::string::npos);
  EXPECT_EQ(JsonEscape(std::string("a\\b\x01", 4)), "a\\\\b\\u0001");
}

TEST(Pages, EmptyTableAndPaging) {
  EXPECT_NE(RenderWorldPage({{}, 0, 1, 100}).find("No scores yet"), std::string::npos);
  // 250 rows at 100 a page make 3 pages: page 2 links back to 1 and on to 3, while page 3, the
  // last, links to no page 4.
  const std::string middle = RenderWorldPage({{{101, "n", 1, 0}}, 250, 2, 100});
  EXPECT_NE(middle.find("page=1\""), std::string::npos);
  EXPECT_NE(middle.find("page=3\""), std::string::npos);
  const std::string last = RenderWorldPage({{{201, "n", 1, 0}}, 250, 3, 100});
  EXPECT_EQ(last.find("page=4"), std::string::npos);
  // Times are seconds since the epoch; DateOf gives the day as year-month-day and TimestampOf a
  // full UTC timestamp ending in Z.
  EXPECT_EQ(DateOf(0), "1970-01-01");
  EXPECT_EQ(TimestampOf(1765600000), "2025-12-13T04:26:40Z");
}

TEST(RateLimit, BurstThenOnePerRefillPerAddress) {
  TRateLimiter limiter(10, 5);  // 10 a minute: one every 6 s
  const auto t0 = TRateLimiter::TClock::now();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
  // The sixth request at the same instant finds the bucket of 5 empty.
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0));  // another address has its own bucket
  // After 5 s less than one 6 s refill has built up, so a is still refused; at 6 s one token is
  // back and the next call uses it up.
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(5)));
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(6)));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(6)));
  // A rate of 0 turns the limit off altogether rather than refusing every request.
  TRateLimiter off(0, 5);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a", t0));
}

TEST(AddressHash, KeyedBySaltAndMatchesTheSipHashVector) {
  // The reference vector of SipHash-2-4: key 00..0f, message 00..0e (15 bytes).
  std::string msg;
  for (int i = 0; i < 15; ++i) msg.push_back(char(i));
  // The two key halves are the key bytes 00..07 and 08..0f read little-endian.
  EXPECT_EQ(SipHash24(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, msg), 0xa129ca6149be45e5ULL);
  const std::string h = HashAddress("salt-one-0123456789abcdef", "192.0.2.1");
  EXPECT_EQ(h.size(), 16u);
  EXPECT_EQ(h, HashAddress("salt-one-0123456789abcdef", "192.0.2.1"));
  EXPECT_NE(h, HashAddress("salt-two-0123456789abcdef", "192.0.2.1"));
  EXPECT_NE(h, HashAddress("salt-one-0123456789abcdef", "192.0.2.2"));
  // The hash keeps no visible part of the address it was made from.
  EXPECT_EQ(h.find("192"), std::string::npos);
}

TEST(Query, KeysWithoutValuesAndEscapes) {
  // hs has no value and there is an empty pair between the two &; %43 decodes to C and + to a
  // space, while the malformed %zz is kept as written.
  const auto q = ParseQuery("hs&prg=Orvanta&inf=AB%43+D&&x=%zz");
  EXPECT_EQ(q.count("hs"), 1u);
  EXPECT_EQ(q.find("prg")->second, "Orvanta");
  EXPECT_EQ(q.find("inf")->second, "ABC D");
  EXPECT_EQ(q.find("x")->second, "%zz");
}

TEST(Options, CommandLine) {
  // A bracketed IPv6 host loses its brackets, and a read time-out of 0.5 seconds becomes 500 ms.
  const TOptions o = ParseOptions({"--listen", "[::1]:17001", "--db", "postgresql://u@h/d", "--rate-limit", "0",
                                   "--read-timeout", "0.5", "--no-access-log"});
  EXPECT_EQ(o.ListenHost, "::1");
  EXPECT_EQ(o.ListenPort, 17001);
  EXPECT_EQ(o.Database, "postgresql://u@h/d");
  EXPECT_EQ(o.Service.SubmissionsPerMinute, 0);
  EXPECT_EQ(o.Http.ReadTimeout, std::chrono::milliseconds(500));
  EXPECT_FALSE(o.AccessLog);
  // Each list has one fault: no port, a port above 65535, a thread count that is not a number,
  // --db with no value, and an unknown option.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--listen", "17001"}, {"--listen", "h:70000"}, {"--threads", "x"}, {"--db"}, {"--frobnicate"}})
    EXPECT_THROW(ParseOptions(bad), std::invalid_argument) << bad[0];
  EXPECT_NE(UsageText().find("--listen ADDR:PORT"), std::string::npos);
}

// A store in memory that can be told to fail, and counts its transactions.
class TMemoryStore final : public IScoreStore {
 public:
  // One call is one transaction, counted only when it succeeds; the whole batch is appended.
  void Insert(const std::vector<TNewScore>& rows) override {
    std::lock_guard lock(mutex);
    // With fail set the call throws before counting or storing, so a failed batch leaves no rows.
    if (fail) throw TStoreError("disk on fire");
    ++transactions;
    stored.insert(stored.end(), rows.begin(), rows.end());
  }
  std::vector<TScoreRow> Top(int64_t, int64_t) override { return {}; }
  int64_t Count() override {
    std::lock_guard lock(mutex);
    return int64_t(stored.size());
  }
  std::string Salt() override { return "0123456789abcdef0123456789abcdef"; }
  int SchemaVersion() override { return kSchemaVersion; }
  std::mutex mutex;
  std::vector<TNewScore> stored;
  int transactions = 0;
  bool fail = false;
};

TEST(Committer, RepeatsWithinTheWindowAreStoredOnceAndFailuresReported) {
  TMemoryStore store;
  std::atomic<int> batches{0};
  // A 60 s window keeps every key remembered for the whole test; the callback runs once per batch
  // that reaches the store, and the duplicate makes none, so it ends at 2.
  TCommitter committer(store, std::chrono::milliseconds(60000), [&] { ++batches; });
  // submit turns the outcome callback into a future; the shared_ptr keeps the promise alive in
  // whichever copy of the callback runs.
  auto submit = [&](const std::string& key) {
    auto promise = std::make_shared<std::promise<TCommitOutcome>>();
    auto future = promise->get_future();
    // The key serves as both the name and the repeat key, so the same key means the same
    // submission.
    committer.Submit(TNewScore{key, 1, "", 0, "h"}, key, [promise](TCommitOutcome o) { promise->set_value(o); });
    return future;
  };
  EXPECT_EQ(submit("a").get(), TCommitOutcome::Stored);
  // The second a is inside the 60 s window, so it is reported as a duplicate and nothing is
  // written.
  EXPECT_EQ(submit("a").get(), TCommitOutcome::Duplicate);
  EXPECT_EQ(submit("b").get(), TCommitOutcome::Stored);
  EXPECT_EQ(store.Count(), 2);
  EXPECT_EQ(batches.load(), 2);

  store.fail = true;
  EXPECT_EQ(submit("c").get(), TCommitOutcome::Failed);
  store.fail = false;
  EXPECT_EQ(submit("c").get(), TCommitOutcome::Stored);  // a failed one is not remembered as stored
  committer.Stop();
  EXPECT_EQ(submit("d").get(), TCommitOutcome::Failed);  // after the stop nothing is taken
}

TEST(Committer, ManyWaitingSubmissionsShareFewTransactions) {
  TMemoryStore store;
  std::vector<std::future<TCommitOutcome>> outcomes;
  {
    // A zero window and no batch callback; 5000 submissions are queued as fast as the loop can go.
    TCommitter committer(store, std::chrono::milliseconds(0), {});
    for (int i = 0; i < 5000; ++i) {
      auto promise = std::make_shared<std::promise<TCommitOutcome>>();
      outcomes.push_back(promise->get_future());
      committer.Submit(TNewScore{std::to_string(i), i, "", 0, "h"}, std::to_string(i),
                       [promise](TCommitOutcome o) { promise->set_value(o); });
    }
  }  // the destructor stores what is still waiting
  for (auto& f : outcomes) ASSERT_EQ(f.get(), TCommitOutcome::Stored);
  EXPECT_EQ(store.Count(), 5000);
  // Fewer transactions than submissions shows that waiting submissions were written together.
  EXPECT_LT(store.transactions, 5000);
}

}  // namespace
}  // namespace scores
