#pragma once
// HTTP/1.0 and 1.1 for the score service, on Boost.Beast. Every connection
// is held to hard limits: its whole request head must arrive within the read
// time-out and fit in the head limit (a client that trickles bytes or sends an
// endless line is dropped), its reply must be taken within the write
// time-out, and there are at most `MaxConnections` connections at a time.
// Requests run on the threads that run the io_context (a fixed pool).
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "AccessLog.h"
#include "ScoreService.h"

namespace scores {

struct THttpOptions {
  size_t MaxHeadBytes = 8192;                    // request line and headers together
  std::chrono::milliseconds ReadTimeout{10000};  // from the wait for a request to its last head byte
  std::chrono::milliseconds WriteTimeout{10000};
  size_t MaxConnections = 1024;
  unsigned KeepAliveRequests = 100000;
};

class TSession;

class THttpServer {
 public:
  // Binds and listens at once (throws boost::system::system_error when it cannot).
  THttpServer(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& at, TScoreService& service,
              TAccessLog& log, const THttpOptions& options);
  ~THttpServer();
  uint16_t Port() const { return port_; }
  void Start();
  // Thread-safe. Stops accepting and closes idle connections; a request in
  // flight is answered, then its connection is closed. The io_context runs
  // out of work once the last connection has gone.
  void Stop();

 private:
  friend class TSession;
  void Accept();
  void Track(const std::shared_ptr<TSession>& session);
  void ScheduleFlush();

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer flushTimer_;
  TScoreService& service_;
  TAccessLog& log_;
  const THttpOptions options_;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> connections_{0};
  std::mutex sessionsMutex_;
  std::vector<std::weak_ptr<TSession>> sessions_;
};

}  // namespace scores
