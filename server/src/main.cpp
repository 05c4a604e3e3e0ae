// selvira-scores: the world high-score server.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "HttpServer.h"
#include "Options.h"
#include "ScoreService.h"
#include "Store.h"

int main(int argc, char** argv) {
  using namespace scores;
  TOptions options;
  try {
    // Bad arguments exit with status 2, apart from 1 for failures at run time.
    options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "selvira-scores: " << e.what() << '\n';
    return 2;
  }
  if (options.Help) {
    std::cout << UsageText();
    return 0;
  }
  // With SIGPIPE ignored, writing to a socket the client has closed returns an error instead of
  // ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    std::unique_ptr<IScoreStore> store = OpenStore(options.Database);
    // The service is declared after the store, so it is destroyed first and its destructor stops
    // the committer while the store is still open.
    TScoreService service(*store, options.Service);
    TAccessLog log(options.AccessLog ? stdout : nullptr);
    boost::asio::io_context io;
    const boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address(options.ListenHost), options.ListenPort);
    THttpServer server(io, at, service, log, options.Http);

    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    signals.async_wait([&](const boost::system::error_code& ec, int) {
      if (!ec) server.Stop();
    });
    server.Start();
    // A PostgreSQL URL may carry a password: only its kind is shown.
    const bool sqlite = options.Database.rfind("sqlite:", 0) == 0;
    std::cerr << "selvira-scores: listening on " << options.ListenHost << ':' << server.Port() << ", database "
              << (sqlite ? options.Database : std::string("postgresql")) << ", schema version "
              << store->SchemaVersion() << std::endl;

    // Zero threads means one per hardware thread, but never fewer than 2. The main thread runs io
    // too, so the pool starts counting at 1.
    unsigned threads = options.Threads ? options.Threads : std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
    io.run();
    for (std::thread& t : pool) t.join();

    // Cancelling the pending signal wait lets the io_context and the signal set be torn down
    // without that wait still outstanding.
    signals.cancel();
    service.Stop();  // stores what is still waiting before the database closes
    log.Flush();
    std::cerr << "selvira-scores: stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "selvira-scores: " << e.what() << '\n';
    // Store, address and listen failures end here with status 1.
    return 1;
  }
  return 0;
}
