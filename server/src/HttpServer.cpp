#include "HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace scores {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class TSession : public std::enable_shared_from_this<TSession> {
 public:
  TSession(tcp::socket socket, THttpServer& server) : stream_(std::move(socket)), server_(server) {
    beast::error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    remote_ = ec ? "-" : peer.address().to_string();
    ++server_.connections_;
  }
  ~TSession() { --server_.connections_; }

  void Start() {
    asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&TSession::ReadNext, shared_from_this()));
  }

  // Called on the session's strand when the server stops: an idle connection
  // is closed now; a busy one closes after its reply.
  void CloseIfIdle() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) self->Close();
    });
  }

 private:
  void ReadNext() {
    if (server_.stopping_) return Close();
    parser_.emplace();
    parser_->header_limit(std::uint32_t(server_.options_.MaxHeadBytes));
    stream_.expires_after(server_.options_.ReadTimeout);
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&TSession::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code ec, std::size_t) {
    if (ec == http::error::header_limit) return Refuse(431, "request head too large");
    const bool httpError = ec && &ec.category() == &http::make_error_code(http::error::bad_method).category();
    if (httpError && ec != http::error::end_of_stream && ec != http::error::partial_message)
      return Refuse(400, "malformed request");
    if (ec) return Close();  // closed, reset, or too slow: nothing to answer

    busy_ = true;
    const auto& req = parser_->get();
    version_ = req.version();
    head_ = req.method() == http::verb::head;
    keepAlive_ = req.keep_alive() && ++served_ < server_.options_.KeepAliveRequests;
    requestLine_ = std::string(req.method_string()) + ' ' + std::string(req.target()) + " HTTP/" +
                   std::to_string(version_ / 10) + '.' + std::to_string(version_ % 10);
    if (req.method() != http::verb::get && !head_) return Refuse(405, "only GET and HEAD");

    // The service may answer from its writer thread: keep the io_context
    // running until the answer is back on this connection's strand.
    work_.emplace(server_.io_.get_executor());
    server_.service_.Handle(std::string(req.target()), remote_, [self = shared_from_this()](TReply reply) {
      asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->Write(std::move(reply));
      });
    });
  }

  void Refuse(int status, const char* reason) {
    busy_ = true;
    keepAlive_ = false;
    if (requestLine_.empty()) requestLine_ = "-";
    Write({status, "text/plain; charset=utf-8", std::make_shared<const std::string>(std::string(reason) + "\n")});
  }

  void Write(TReply reply) {
    work_.reset();
    // The body is sent straight from the (often cached, shared) reply text.
    auto res = std::make_shared<http::response<http::span_body<const char>>>();
    res->version(version_);
    res->result(unsigned(reply.Status));
    res->set(http::field::server, "selvira-scores");
    res->set(http::field::content_type, reply.ContentType);
    res->set(http::field::cache_control, "no-cache");
    if (reply.Status == 405) res->set(http::field::allow, "GET, HEAD");
    res->keep_alive(keepAlive_ && !server_.stopping_);
    const size_t bytes = reply.Body ? reply.Body->size() : 0;
    if (!head_ && reply.Body) res->body() = {reply.Body->data(), reply.Body->size()};
    res->content_length(bytes);
    status_ = reply.Status;
    bodyBytes_ = head_ ? 0 : bytes;
    stream_.expires_after(server_.options_.WriteTimeout);
    http::async_write(stream_, *res, [self = shared_from_this(), res, keep = reply.Body](beast::error_code ec,
                                                                                        std::size_t) {
      self->OnWrite(ec, res->keep_alive());
    });
  }

  void OnWrite(beast::error_code ec, bool keepAlive) {
    server_.log_.Write(remote_, requestLine_, status_, bodyBytes_);
    busy_ = false;
    requestLine_.clear();
    if (ec || !keepAlive) return Close();
    ReadNext();
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  beast::tcp_stream stream_;
  THttpServer& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::string remote_, requestLine_;
  unsigned version_ = 11, served_ = 0;
  int status_ = 0;
  size_t bodyBytes_ = 0;
  bool busy_ = false, head_ = false, keepAlive_ = false;
};

THttpServer::THttpServer(asio::io_context& io, const tcp::endpoint& at, TScoreService& service, TAccessLog& log,
                         const THttpOptions& options)
    : io_(io), acceptor_(asio::make_strand(io)), flushTimer_(io), service_(service), log_(log), options_(options) {
  acceptor_.open(at.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(at);
  acceptor_.listen(asio::socket_base::max_listen_connections);
  port_ = acceptor_.local_endpoint().port();
}

THttpServer::~THttpServer() = default;

void THttpServer::Start() {
  Accept();
  ScheduleFlush();
}

void THttpServer::Accept() {
  acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping_) return;
    if (!ec) {
      if (connections_ >= options_.MaxConnections) {
        beast::error_code ignored;
        socket.close(ignored);  // over the cap: refused before any work is done for it
      } else {
        socket.set_option(tcp::no_delay(true), ec);
        auto session = std::make_shared<TSession>(std::move(socket), *this);
        Track(session);
        session->Start();
      }
    }
    Accept();
  });
}

void THttpServer::Track(const std::shared_ptr<TSession>& session) {
  std::lock_guard lock(sessionsMutex_);
  if (sessions_.size() >= 64 && sessions_.size() % 64 == 0)
    std::erase_if(sessions_, [](const std::weak_ptr<TSession>& w) { return w.expired(); });
  sessions_.push_back(session);
}

void THttpServer::ScheduleFlush() {
  flushTimer_.expires_after(std::chrono::seconds(1));
  flushTimer_.async_wait([this](beast::error_code ec) {
    log_.Flush();
    if (!ec && !stopping_) ScheduleFlush();
  });
}

void THttpServer::Stop() {
  if (stopping_.exchange(true)) return;
  asio::post(acceptor_.get_executor(), [this] {
    beast::error_code ignored;
    acceptor_.close(ignored);
  });
  asio::post(io_, [this] { flushTimer_.cancel(); });
  std::lock_guard lock(sessionsMutex_);
  for (const auto& weak : sessions_)
    if (auto session = weak.lock()) session->CloseIfIdle();
  sessions_.clear();
}

}  // namespace scores
