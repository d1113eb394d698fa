// A listener that accepts connections and never says a word: the kernel completes each
// connection into the listening socket's backlog, and nothing ever reads or writes on it. It
// stands for a server whose address still accepts but whose process has stopped answering.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    listening_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 ::listen(socket_, 8) == 0 &&
                 ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(socket_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool Listening() const { return listening_; }
  int Port() const { return port_; }  // on 127.0.0.1
  // Connections that reached the server so far (taken off the backlog, closed unanswered).
  int Accepted() {
    int count = 0;
    for (int client; (client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++count)
      ::close(client);
    return count;
  }

 private:
  int socket_ = -1;
  int port_ = 0;
  bool listening_ = false;
};

}  // namespace testsupport
