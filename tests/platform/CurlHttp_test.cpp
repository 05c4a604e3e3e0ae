// The submission against real HTTP servers on 127.0.0.1 that the tests start.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/Submit.h"
#include "platform/CurlHttp.h"

namespace selvira {
namespace {

enum class TServerMode { Answer, Silent, Flood };

// Accepts one connection, records the request head, then answers, stays
// silent until stopped, or sends an endless body, as told.
class LoopbackServer {
 public:
  // Binding to port 0 lets the kernel pick a free loopback port, which getsockname then reads
  // back. The serving thread starts only after port_ is set.
  explicit LoopbackServer(TServerMode mode) : mode_(mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Setting stop_ ends every wait in Serve within one 50 ms poll or 20 ms sleep, so join returns
  // soon even when no client ever connected.
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The request line and header lines, in order, without line ends.
  std::vector<std::string> Lines() {
    // Joining first means Serve has finished writing head_. The empty thread put in its place
    // keeps the destructor's join valid, since joining a thread that is not joinable throws.
    thread_.join();
    thread_ = std::thread([] {});
    std::vector<std::string> lines;
    std::istringstream in(head_);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) break;
      lines.push_back(line);
    }
    return lines;
  }

 private:
  // Polls in 50 ms slices so that a set stop_ is noticed, and returns false only once stopped.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }
  void Serve() {
    if (!WaitReadable(fd_)) return;
    int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Reads until the blank line that ends a request head arrives, the client closes, or 10
    // seconds pass.
    while (head_.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (!WaitReadable(c)) break;
      char buf[2048];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      head_.append(buf, static_cast<size_t>(n));
    }
    if (mode_ == TServerMode::Answer) {
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    } else if (mode_ == TServerMode::Flood) {
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n";
      ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
      std::string chunk(16384, 'x');
      // Keeps sending until the client hangs up or the destructor sets stop_. When the client
      // hangs up, send fails, and MSG_NOSIGNAL keeps that failure from raising SIGPIPE.
      while (!stop_ && ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
      }
    } else {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(c);
  }

  TServerMode mode_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::string head_;
  std::thread thread_;
};

double SecondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

TEST(HttpSubmit, RequestLineAndHeadersExactly) {
  LoopbackServer server(TServerMode::Answer);
  CurlHttp http;
  EXPECT_EQ(SubmitScore(http, server.Host(), "Pilot", 2700, "_______"), 200);
  // Cuts seven characters plus the host off the front of the URL, leaving the target that the
  // request line should carry.
  const std::string path = SubmitUrl(server.Host(), "Pilot", 2700, "_______").substr(7 + server.Host().size());
  // The lines are compared as a whole, so header order matters and any extra header fails the
  // test.
  EXPECT_EQ(server.Lines(), (std::vector<std::string>{
                                "GET " + path + " HTTP/1.1",
                                "Host: " + server.Host(),
                                "User-Agent: Mozilla/3.0 (compatible; Indy Library)",
                                "Accept: text/html, */*",
                                "Content-Type: text/html",
                            }));
}

TEST(HttpSubmit, SilentServerIsGivenUpWithinTheBound) {
  LoopbackServer server(TServerMode::Silent);
  CurlHttp http;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SubmitScore(http, server.Host(), "Pilot", 2700, "_______"), -1);
  double took = SecondsSince(start);
  EXPECT_LT(took, THttpRequest{}.TotalTimeoutMs / 1000.0 + 2.0);
  EXPECT_GE(took, 1.0);  // it did wait for an answer
}

TEST(HttpSubmit, EndlessReplyIsCutOffAtTheCap) {
  LoopbackServer server(TServerMode::Flood);
  CurlHttp http;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SubmitScore(http, server.Host(), "Pilot", 2700, "_______"), -1);
  // This is far less time than the declared 1000000000-byte body would take, so the client stopped
  // reading at its cap and returned -1.
  EXPECT_LT(SecondsSince(start), 2.0);
}

TEST(HttpSubmit, NobodyListeningFailsQuietly) {
  int port;
  {
    LoopbackServer gone(TServerMode::Answer);  // take a free port, then close it
    port = std::stoi(gone.Host().substr(10));
  }
  CurlHttp http;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SubmitScore(http, "127.0.0.1:" + std::to_string(port), "Pilot", 1, ""), -1);
  // A refused connection returns -1 at once instead of waiting out the timeout.
  EXPECT_LT(SecondsSince(start), 2.0);
}

}  // namespace
}  // namespace selvira
