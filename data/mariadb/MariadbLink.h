// One connection to the server, kept by a MariadbConnection. It knows whether the server has
// a transaction open on it (the server says so with every answer), whether the program's own
// piece of work is that transaction, whether a streaming result holds it, and whether the
// connection was lost; a lost link connects again before its next statement.
//
// Thread rules: as the Connection that owns it (Driver.h). Only the cancel hook's press
// (MariadbInterrupt.h) reaches it from another thread, through a connection of its own.
#pragma once

#include "data/SqlDialect.h"
#include "data/mariadb/MariadbLogin.h"

#include <QByteArray>
#include <cstdint>
#include <mysql.h>

namespace data {

class MariadbLink {
 public:
  // Connects at once, so a refused login fails here.
  explicit MariadbLink(MariadbLogin login);
  ~MariadbLink();
  MariadbLink(const MariadbLink&) = delete;
  MariadbLink& operator=(const MariadbLink&) = delete;

  MYSQL* Handle() const { return handle_; }
  const MariadbLogin& Login() const { return login_; }

  // Sends one statement and waits for its answer, Cancel reaching it; its result set (if
  // any) is left for the caller. Raises EDBEngineError with the server's message.
  void Send(const QByteArray& sql);
  // Runs one statement; a result set it yields is read and dropped. Returns the rows it
  // inserted, updated or deleted.
  std::int64_t Run(const QByteArray& sql);
  // Raises the link's latest failure (marking the link lost when the connection went).
  [[noreturn]] void RaiseFailure();

  // The server's transaction is open on this link (the user's or the program's own).
  bool InServerTransaction() const;
  bool InUserTransaction() const { return InServerTransaction() && !ownTransaction; }
  bool Lost() const { return handle_ == nullptr || lost_; }
  // Connects again when the link was lost.
  void EnsureOpen();
  // The lexical rules of the session now: the server reports NO_BACKSLASH_ESCAPES with each
  // answer.
  SqlDialect Dialect() const;

  bool held = false;            // a streaming result reads from the link
  bool ownTransaction = false;  // the transaction open on it is the program's (an Open's)

 private:
  MariadbLogin login_;
  MYSQL* handle_ = nullptr;
  bool lost_ = false;
};

}  // namespace data
