// The real server binary on loopback: what it answers, what it stores, how it
// treats slow, oversized and unwanted requests, and how it stops.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>

#include "TestDatabase.h"
#include "online/Submit.h"
#include "platform/Cp1251.h"
#include "platform/CurlHttp.h"
#include "platform/Headless.h"
#include "shell/MForm.h"
#include "support/WorkDirTest.h"

namespace scores::test {
namespace {

using selvira::BitsToBase32;
using selvira::TextToBits;

// Builds the submission path by hand, so any code, valid or not, can be sent under the expected hs
// and prg keys.
std::string SubmitTarget(const std::string& code) { return "/cgi/version.pl?hs&prg=Orvanta&inf=" + code; }
// Uses the game's own URL builder and keeps the path from /cgi/ on, giving exactly the request a
// real client makes.
std::string GameTarget(const std::string& name, int32_t score, const std::string& text = "_______") {
  const std::string url = selvira::SubmitUrl("h", name, score, text);
  return url.substr(url.find("/cgi/"));
}
// limit=0 asks for no rows, only the total; stoll reads the number after "total": and stops at the
// next comma. A failed request or a missing field gives -1, which never equals an expected count.
int64_t StoredCount(uint16_t port) {
  const THttpResult r = Get(port, "/api/scores?limit=0");
  const size_t at = r.Body.find("\"total\":");
  return r.Status == 200 && at != std::string::npos ? std::stoll(r.Body.substr(at + 8)) : -1;
}

class ScoreServer : public ::testing::Test {
 protected:
  // Each test gets its own empty SQLite database, made before the test and deleted after it.
  TTestDatabase db_{TBackend::Sqlite};
};

TEST_F(ScoreServer, MalformedSubmissionsAreRefusedAndStoreNothing) {
  TServerProcess server(db_.Database);
  ASSERT_TRUE(server.Running()) << server.Stderr();
  auto raw = [](const std::string& m) { return BitsToBase32(TextToBits(m)); };
  struct Case { const char* what; std::string target; };
  const std::vector<Case> cases = {
      {"bad alphabet", SubmitTarget("ABCDEFGI")},
      {"stray bits", SubmitTarget("ABCDEFG")},
      {"empty code", SubmitTarget("")},
      {"no inf", "/cgi/version.pl?hs&prg=Orvanta"},
      {"other program", "/cgi/version.pl?hs&prg=Other&inf=" + raw("type=0|name=ab|score=5|key=X|p=|add=|z=0")},
      {"wrong padding", SubmitTarget(raw("type=0|name=abc|score=5|key=X|p=|add=|z=00000"))},
      {"padding not zeros", SubmitTarget(raw("type=0|name=ab|score=5|key=X|p=|add=|z=1"))},
      {"missing score marker", SubmitTarget(raw("type=0|name=abcdefg|key=X|p=|add=|z=0"))},
      {"missing z marker", SubmitTarget(raw("type=0|name=abcd|score=5|key=X|p=|add="))},
      {"type 1", SubmitTarget(raw("type=1|name=ab|score=5|key=X|p=|add=|z=0"))},
      {"key Y", SubmitTarget(raw("type=0|name=ab|score=5|key=Y|p=|add=|z=0"))},
      {"overlong name", GameTarget("1234567890123", 5)},
      {"untypeable name", GameTarget("a/b", 5)},
      {"score out of range", SubmitTarget(raw("type=0|name=|score=2147483648|key=X|p=|add=|z=0000"))},
      {"neither hs nor show", "/cgi/version.pl?prg=Orvanta"},
  };
  // Every refusal must be a 400 whose body is one line: the first newline has to be the last byte.
  for (const Case& c : cases) {
    const THttpResult r = Get(server.Port, c.target);
    EXPECT_EQ(r.Status, 400) << c.what;
    EXPECT_FALSE(r.Body.empty()) << c.what;
    EXPECT_EQ(r.Body.find('\n'), r.Body.size() - 1) << c.what << ": one line";
  }
  // None of the refused requests may have stored a row.
  EXPECT_EQ(StoredCount(server.Port), 0);
  EXPECT_EQ(Get(server.Port, "/nowhere").Status, 404);
}

// The game itself, through its real HTTP client, sends to the server; the
// entry then shows on the world page the game links to.
class GameToServer : public selvira::WorkDirTest {
 protected:
  GameToServer() : WorkDirTest("selvira-scores-game") {}
};

TEST_F(GameToServer, TheGamesSubmissionShowsOnTheWorldPage) {
  TTestDatabase db(TBackend::Sqlite);
  TServerProcess server(db.Database);
  ASSERT_TRUE(server.Running()) << server.Stderr();
  std::filesystem::create_directories("Data");
  const std::string host = "127.0.0.1:" + std::to_string(server.Port);
  // The game's settings file is written with a relative path and points it at this server's
  // loopback address and port.
  std::ofstream("Data/online.conf") << "host = " << host << "\n";

  selvira::THeadlessPlatform hp;
  selvira::CurlHttp http;
  // The game's requests go out through the curl-based client, so what reaches the server is what
  // the game really sends.
  hp.Platform.Http = &http;
  selvira::TMForm form(hp.Platform, 3u);
  form.Screen.EntryName = selvira::Cp1251("<Ас>|={~}");  // what the name entry lets a player type
  form.Game.Score = 4200;
  form.Saved.OptionsText = "x=y|z";
  // Two submissions with different scores let the order on the page be checked below.
  form.SubmitScore();
  form.Screen.EntryName = "Second";
  form.Game.Score = 90;
  form.SubmitScore();

  const std::string page = form.WorldHighScorePage();
  // rfind from position 0 can only match at the start, so this is a starts-with check; it also
  // makes the substr below, 7 for the scheme plus the host, cut at the right place.
  ASSERT_EQ(page.rfind("http://" + host, 0), 0u);
  const THttpResult r = Get(server.Port, page.substr(7 + host.size()));
  ASSERT_EQ(r.Status, 200);
  EXPECT_NE(r.Head.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
  // Only < and > in the name are turned into entities; |, =, {, ~ and } stay as typed, and the
  // higher score holds rank 1.
  EXPECT_NE(r.Body.find("<td class=\"rank\">1</td><td class=\"name\">&lt;Ас&gt;|={~}</td>"
                        "<td class=\"score\">4200</td>"),
            std::string::npos)
      << r.Body;
  // Searching for >90< matches the score cell only, not the digits 90 inside some other number.
  EXPECT_LT(r.Body.find("4200"), r.Body.find(">90<"));

  // offset=1 with limit=1 skips the top row, so the one row returned is the second, still with its
  // overall rank 2, and total counts both.
  const THttpResult json = Get(server.Port, "/api/scores?limit=1&offset=1");
  EXPECT_EQ(json.Status, 200);
  EXPECT_NE(json.Body.find(R"("total":2,"limit":1,"offset":1,"scores":[{"rank":2,"name":"Second","score":90)"),
            std::string::npos)
      << json.Body;

  // The server is stopped first so its whole standard output, where the access log goes, can be
  // checked.
  EXPECT_EQ(server.Terminate(), 0);
  // One access-log line per request, in the common log format.
  EXPECT_NE(server.Stdout().find("127.0.0.1 - - ["), std::string::npos);
  EXPECT_NE(server.Stdout().find("\"GET /cgi/version.pl?hs&prg=Orvanta&inf="), std::string::npos);
  EXPECT_NE(server.Stdout().find(" HTTP/1.1\" 200 "), std::string::npos);
}

TEST_F(ScoreServer, TheSameSubmissionTwiceIsStoredOnceAndFloodsAreLimited) {
  // A burst of 3 lets three requests through at once; at 6 a minute the next comes only 10 seconds
  // later, longer than this test runs.
  TServerProcess server(db_.Database, {"--rate-limit", "6", "--rate-burst", "3"});
  ASSERT_TRUE(server.Running()) << server.Stderr();
  const THttpResult first = Get(server.Port, GameTarget("Ace", 100));
  EXPECT_EQ(first.Status, 200);
  // An identical repeat still gets 200, with a body saying it is already stored, so the game sees
  // success without a second row.
  const THttpResult again = Get(server.Port, GameTarget("Ace", 100));
  EXPECT_EQ(again.Status, 200);
  EXPECT_NE(again.Body.find("already"), std::string::npos);
  // The repeat above counted against the rate limit too, so this is the third request and the last
  // the burst allows.
  EXPECT_EQ(Get(server.Port, GameTarget("Ace", 101)).Status, 200);
  const THttpResult over = Get(server.Port, GameTarget("Ace", 102));  // the fourth in the burst of three
  EXPECT_EQ(over.Status, 429);
  // Only Ace with 100 and Ace with 101 are stored: the repeat was a duplicate and the fourth was
  // refused.
  EXPECT_EQ(StoredCount(server.Port), 2);
}

TEST_F(ScoreServer, OversizedSlowAndUnwantedRequestsAreDropped) {
  // A one-second read time-out keeps the slow-client case below short.
  TServerProcess server(db_.Database, {"--read-timeout", "1"});
  ASSERT_TRUE(server.Running()) << server.Stderr();
  // A head over the limit, and a request line without end.
  EXPECT_EQ(SendRaw(server.Port, "GET /healthz HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n").Status,
            431);
  // This request line has no CRLF at all, so it is refused with 431 once it passes the head limit,
  // without waiting for the time-out.
  EXPECT_EQ(SendRaw(server.Port, "GET /" + std::string(100000, 'a')).Status, 431);
  // Methods other than GET and HEAD, bodies and broken request lines.
  EXPECT_EQ(SendRaw(server.Port, "POST /healthz HTTP/1.1\r\nContent-Length: 0\r\n\r\n").Status, 405);
  // A GET that carries a body is refused even when its length is declared.
  EXPECT_EQ(SendRaw(server.Port, "GET /healthz HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc").Status, 400);
  EXPECT_EQ(SendRaw(server.Port, "GARBAGE\r\n\r\n").Status, 400);
  // HTTP/1.0 without a host, and HEAD.
  const THttpResult old = SendRaw(server.Port, "GET /healthz HTTP/1.0\r\n\r\n");
  EXPECT_EQ(old.Status, 200);
  EXPECT_EQ(old.Body, "ok\n");
  const THttpResult head = SendRaw(server.Port, "HEAD /healthz HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.Status, 200);
  // HEAD answers 200 with no body.
  EXPECT_EQ(head.Body, "");

  // A client that trickles its head a byte at a time is dropped at the read time-out.
  const int fd = ConnectLoopback(server.Port);
  // The head is never finished with a blank line, so only the read time-out can end this request.
  const std::string slow = "GET /healthz HTTP/1.1\r\nX-Slow: " + std::string(100, 'a');
  const auto start = std::chrono::steady_clock::now();
  bool dropped = false;
  // Each byte goes out on its own; MSG_NOSIGNAL keeps a send to a closed socket from raising
  // SIGPIPE in the test, and a failed send means the server has dropped the connection.
  for (char c : slow) {
    if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) {
      dropped = true;
      break;
    }
    // Between bytes the socket is polled for up to 100 ms; any reply is read, and a recv of zero
    // or less means the server closed it.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      char buf[64];
      if (::recv(fd, buf, sizeof buf, 0) <= 0) {
        dropped = true;
        break;
      }
    }
  }
  ::close(fd);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(dropped);
  // 131 bytes with up to 100 ms wait after each would take about 13 s to send, so ending under 5 s
  // shows the server cut the client at its 1 s time-out.
  EXPECT_LT(took, 5.0);
  EXPECT_EQ(Get(server.Port, "/healthz").Status, 200);  // and the server goes on serving
}

// Many submissions at once while the server is stopped (SIGTERM) or killed
// (SIGKILL): every acknowledged one is in the database after a restart.
void SubmitWhileStopping(const std::string& db, bool kill) {
  // The rate limit is set to 0 so the flood of 8 × 400 = 3200 submissions from one address is not
  // cut short by it.
  TServerProcess server(db, {"--rate-limit", "0"});
  ASSERT_TRUE(server.Running()) << server.Stderr();
  std::mutex mutex;
  std::set<std::string> acknowledged;
  std::atomic<int> sent{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t) {
    clients.emplace_back([&, t] {
      for (int i = 0; i < 400; ++i) {
        // Names are unique per thread and index, so each acknowledged name can be looked up on its
        // own after the restart.
        const std::string name = "c" + std::to_string(t) + "_" + std::to_string(i);
        const THttpResult r = Get(server.Port, GameTarget(name, i));
        ++sent;
        if (r.Status == 200) {
          std::lock_guard lock(mutex);
          acknowledged.insert(name);
        } else if (r.Status < 0) {
          break;  // the server is gone
        }
      }
    });
  }
  while (sent < 300) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The stop comes once 300 requests have been sent, so many are still in flight when it lands.
  if (kill) {
    server.Kill();
  } else {
    EXPECT_EQ(server.Terminate(), 0) << server.Stderr();
  }
  for (std::thread& c : clients) c.join();
  EXPECT_GE(acknowledged.size(), 300u);

  // A fresh server on the same database reads back what survived the stop.
  TServerProcess again(db);
  ASSERT_TRUE(again.Running()) << again.Stderr();
  std::string all;
  // Four pages of 1000 cover up to 4000 rows, above the 3200 that could have been sent; the bodies
  // are joined and searched as one string.
  for (int64_t offset = 0; offset < 4000; offset += 1000)
    all += Get(again.Port, "/api/scores?limit=1000&offset=" + std::to_string(offset)).Body;
  // Only acknowledged names are checked, since a request cut off by the stop may or may not have
  // been stored.
  for (const std::string& name : acknowledged)
    EXPECT_NE(all.find("\"name\":\"" + name + "\""), std::string::npos) << name << " was acknowledged";
  if (!kill) {
    EXPECT_NE(server.Stderr().find("stopped"), std::string::npos);
  }
}

// Runs on both backends; the Postgres instances skip themselves when no server is set.
class Durability : public ::testing::TestWithParam<TBackend> {};

TEST_P(Durability, SigtermAnswersRequestsInFlightAndLosesNoAcknowledgedRow) {
  SKIP_WITHOUT_BACKEND(GetParam());
  TTestDatabase db(GetParam());
  SubmitWhileStopping(db.Database, false);
}

TEST_P(Durability, KillLosesNoAcknowledgedRow) {
  SKIP_WITHOUT_BACKEND(GetParam());
  TTestDatabase db(GetParam());
  SubmitWhileStopping(db.Database, true);
}

INSTANTIATE_TEST_SUITE_P(Backends, Durability, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

TEST(ScoreServerCli, HelpAndBadOptions) {
  // The pipe's exit status is grep's, so --help must print the --listen option for this to return
  // 0.
  EXPECT_EQ(std::system((std::string(SELVIRA_SCORES_BIN) + " --help | grep -q -- '--listen ADDR:PORT'").c_str()), 0);
  EXPECT_NE(std::system((std::string(SELVIRA_SCORES_BIN) + " --frobnicate 2>/dev/null").c_str()), 0);
  EXPECT_NE(std::system((std::string(SELVIRA_SCORES_BIN) + " --db mysql://x --listen 127.0.0.1:0 2>/dev/null").c_str()),
            0);
}

// Two server instances on one database, written to at the same time: every
// acknowledged submission is there exactly once.
class SharedDatabase : public ::testing::TestWithParam<TBackend> {};

TEST_P(SharedDatabase, TwoInstancesStoreEveryAcknowledgedRowExactlyOnce) {
  SKIP_WITHOUT_BACKEND(GetParam());
  TTestDatabase db(GetParam());
  TServerProcess a(db.Database, {"--rate-limit", "0"});
  TServerProcess b(db.Database, {"--rate-limit", "0"});
  ASSERT_TRUE(a.Running() && b.Running()) << a.Stderr() << b.Stderr();
  std::mutex mutex;
  std::vector<std::string> acknowledged;
  std::vector<std::thread> clients;
  for (int t = 0; t < 6; ++t) {
    clients.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) {
        const std::string name = "s" + std::to_string(t) + "_" + std::to_string(i);
        // Requests alternate between the two instances by the parity of i + t, so every thread
        // writes through both.
        const uint16_t port = (i + t) % 2 ? a.Port : b.Port;
        if (Get(port, GameTarget(name, t * 1000 + i)).Status == 200) {
          std::lock_guard lock(mutex);
          acknowledged.push_back(name);
        }
      }
    });
  }
  for (std::thread& c : clients) c.join();
  // With no rate limit and no repeated names, all 600 must be acknowledged.
  EXPECT_EQ(acknowledged.size(), 600u);
  const THttpResult all = Get(a.Port, "/api/scores?limit=1000");
  // The trailing comma pins the total to exactly 600, not a number that merely starts with 600.
  EXPECT_NE(all.Body.find("\"total\":600,"), std::string::npos);
  for (const std::string& name : acknowledged) {
    const std::string key = "\"name\":\"" + name + "\"";
    const size_t at = all.Body.find(key);
    EXPECT_NE(at, std::string::npos) << name;
    // A second match after the first means the row is stored twice; the closing quote in the key
    // stops s1_1 from matching s1_10.
    EXPECT_EQ(all.Body.find(key, at + 1), std::string::npos) << name << " twice";
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedDatabase, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace scores::test
