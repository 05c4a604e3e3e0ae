#pragma once
// Test helpers: the real selvira-scores binary started as a user would start
// it, on a loopback port in 17000..17999, and a bare HTTP client that shows
// exactly what came back.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace scores::test {

struct THttpResult {
  int Status = -1;  // -1: no answer
  std::string Head, Body;
};

inline int ConnectLoopback(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads until the server closes or `timeoutMs` passes without a byte.
inline std::string ReadAll(int fd, int timeoutMs = 5000) {
  std::string data;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    char buf[16384];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    data.append(buf, size_t(n));
  }
  return data;
}

inline THttpResult ParseReply(const std::string& data) {
  THttpResult r;
  const size_t end = data.find("\r\n\r\n");
  if (data.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return r;
  r.Status = std::atoi(data.c_str() + 9);
  r.Head = data.substr(0, end);
  r.Body = data.substr(end + 4);
  return r;
}

// Sends `raw` as it is and reads the reply up to the server's close.
inline THttpResult SendRaw(uint16_t port, const std::string& raw) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return {};
  ::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL);
  const std::string data = ReadAll(fd);
  ::close(fd);
  return ParseReply(data);
}

inline THttpResult Get(uint16_t port, const std::string& target) {
  return SendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// A free loopback port in 17000..17999, different for each process.
inline uint16_t FreePort() {
  static unsigned next = 17000 + unsigned(::getpid()) % 900;
  for (int tries = 0; tries < 1000; ++tries) {
    const uint16_t port = uint16_t(17000 + (next++ - 17000) % 1000);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (free) return port;
  }
  return 0;
}

// selvira-scores in its own process, stdout and stderr into files.
class TServerProcess {
 public:
  TServerProcess(const std::string& db, std::vector<std::string> extra = {}) {
    dir_ = std::filesystem::temp_directory_path() / ("selvira-scores-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
      Port = FreePort();
      std::vector<std::string> args = {SELVIRA_SCORES_BIN, "--listen", "127.0.0.1:" + std::to_string(Port),
                                       "--db", db};
      args.insert(args.end(), extra.begin(), extra.end());
      Launch(args);
      if (!WaitReady()) Kill();
    }
  }
  ~TServerProcess() {
    if (pid_ > 0) Kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool Running() const { return pid_ > 0; }
  // SIGTERM and wait; the exit status (-1 if it had to be killed).
  int Terminate(int waitMs = 20000) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    for (int waited = 0; waited < waitMs; waited += 10) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string Stdout() const { return Slurp(dir_ / "stdout"); }
  std::string Stderr() const { return Slurp(dir_ / "stderr"); }
  uint16_t Port = 0;

 private:
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Launch(const std::vector<std::string>& args) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open((dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open((dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  bool WaitReady() {
    for (int i = 0; i < 1000; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      if (Get(Port, "/healthz").Status == 200) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static inline int counter_ = 0;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

// The PostgreSQL server the CI run provides, as a URL ending in "/DATABASE";
// empty when there is none.
inline std::string PgUrl() {
  const char* url = std::getenv("SELVIRA_TEST_PG_URL");
  return url ? url : "";
}

}  // namespace scores::test
