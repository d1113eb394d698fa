#include "data/mariadb/MariadbInterrupt.h"

#include "data/mariadb/MariadbLink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace data {

const char* const kMariadbCancelledMessage = "Query execution was interrupted";

namespace {

// How long a finished statement waits for its KILL to be delivered: a server that takes
// longer has stopped answering, and then no later statement reaches it either.
constexpr std::chrono::seconds kRequestDelivery(2);

// Connects as the link's own login did and kills the link's running statement.
void SendKill(const MariadbLogin& login, unsigned long connectionId) {
  MariadbLogin own = login;
  try {
    MYSQL* killer = own.Connect();
    const QByteArray kill = "KILL QUERY " + QByteArray::number(qulonglong(connectionId));
    mysql_real_query(killer, kill.constData(), static_cast<unsigned long>(kill.size()));
    mysql_close(killer);
  } catch (...) {
    // Nobody to tell from here: the statement simply runs on, and Cancel again abandons it.
  }
}

}  // namespace

struct MariadbCancelHook::Request {
  std::mutex lock;
  std::condition_variable delivered;
  bool sent = false;
  bool done = false;
};

MariadbCancelHook::MariadbCancelHook(MariadbLink& link) {
  if (!LongWork::Current()) return;
  request_ = std::make_shared<Request>();
  const unsigned long id = mysql_thread_id(link.Handle());
  const int socket = static_cast<int>(mysql_get_socket(link.Handle()));
  auto press = [login = link.Login(), id, request = request_] {
    {
      std::lock_guard<std::mutex> lock(request->lock);
      if (request->sent) return;  // a second KILL could end the next statement
      request->sent = true;
    }
    std::thread([login, id, request] {
      SendKill(login, id);
      std::lock_guard<std::mutex> lock(request->lock);
      request->done = true;
      request->delivered.notify_all();
    }).detach();
  };
  auto abandon = [socket] {
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
  };
  hook_.emplace(press, QString::fromUtf8(kMariadbCancelledMessage), abandon);
}

MariadbCancelHook::~MariadbCancelHook() {
  if (!hook_) return;
  hook_.reset();  // no press reaches this statement from here on
  std::unique_lock<std::mutex> lock(request_->lock);
  if (request_->sent)
    request_->delivered.wait_for(lock, kRequestDelivery, [this] { return request_->done; });
}

void KillMariadbQuery(const MariadbLink& link) {
  SendKill(link.Login(), mysql_thread_id(link.Handle()));
}

}  // namespace data
